// The kit's drivers: every mode of the ten adapters, and the driver images built from them
// at compile time.

#include <array>
#include <cstddef>

#include "platform/graph/detail.h"
#include "platform/graph/graph.h"
#include "platform/graph/modes.h"

namespace graph::detail {
namespace {

using P = PaletteKind;

// Modes of each driver are contiguous and in order; the last one is the driver's highest.
constexpr std::array<ModeSpec, 29> modeTable{{
    {cga, 0, 320, 200, 4, P::cga0},
    {cga, 1, 320, 200, 4, P::cga1},
    {cga, 2, 320, 200, 4, P::cga2},
    {cga, 3, 320, 200, 4, P::cga3},
    {cga, 4, 640, 200, 2, P::mono},
    {mcga, 0, 320, 200, 4, P::cga0},
    {mcga, 1, 320, 200, 4, P::cga1},
    {mcga, 2, 320, 200, 4, P::cga2},
    {mcga, 3, 320, 200, 4, P::cga3},
    {mcga, 4, 640, 200, 2, P::mono},
    {mcga, 5, 640, 480, 2, P::mono},
    {ega, 0, 640, 200, 16, P::colour16},
    {ega, 1, 640, 350, 16, P::colour16},
    {ega64, 0, 640, 200, 16, P::colour16},
    {ega64, 1, 640, 350, 4, P::colour16},
    {egaMono, 3, 640, 350, 2, P::mono},
    {ibm8514, 0, 640, 480, 256, P::colour256},
    {ibm8514, 1, 1024, 768, 256, P::colour256},
    {hercMono, 0, 720, 348, 2, P::mono},
    {att400, 0, 320, 200, 4, P::cga0},
    {att400, 1, 320, 200, 4, P::cga1},
    {att400, 2, 320, 200, 4, P::cga2},
    {att400, 3, 320, 200, 4, P::cga3},
    {att400, 4, 640, 200, 2, P::mono},
    {att400, 5, 640, 400, 2, P::mono},
    {vga, 0, 640, 200, 16, P::colour16},
    {vga, 1, 640, 350, 16, P::colour16},
    {vga, 2, 640, 480, 16, P::colour16},
    {pc3270, 0, 720, 350, 2, P::mono},
}};

// Adds one for each table row whose driver matches, so a driver with no rows gives 0, which
// highestMode turns into -1.
constexpr int modeCount(int driver) {
    int n = 0;
    for (const auto& m : modeTable) n += m.driver == driver;
    return n;
}

// Takes the first matching row, which is the lowest mode only because the table keeps each
// driver's modes in ascending order. The answer need not be 0: egaMono starts at mode 3.
constexpr int firstModeOf(int driver) {
    for (const auto& m : modeTable)
        if (m.driver == driver) return m.mode;
    return -1;
}

// A driver file serves one or more driver numbers.
struct DriverFile {
    const char* name;
    // Only the first driverCount entries count; the rest are zero filler. The first entry also
    // becomes the driver number in the image header.
    std::array<std::uint8_t, 4> drivers;
    std::size_t driverCount;
};

// The order matters: buildDriverImage picks a file by its index here, so moving a row means
// changing the indices of the image constants below.
constexpr std::array<DriverFile, 6> driverFiles{{
    {"CGA.BGI", {cga, mcga}, 2},
    {"EGAVGA.BGI", {ega, ega64, egaMono, vga}, 4},
    {"HERC.BGI", {hercMono}, 1},
    {"ATT.BGI", {att400}, 1},
    {"PC3270.BGI", {pc3270}, 1},
    {"IBM8514.BGI", {ibm8514}, 1},
}};

constexpr std::size_t modeRecordSize = 9;  // width, height, colours, xasp (16 bits each), palette

// The largest screen the adapters had: a driver file that claims more gets no such mode
// (a 65535 x 65535 mode would take gigabytes).
constexpr int maxWidth = 1024, maxHeight = 768;

// Size of the data after the header: one byte for the number of drivers, then for each driver
// three bytes and its mode records. HERC.BGI, with one driver of one mode, takes 1 + 3 + 9 = 13
// bytes. This must agree with what buildDriverImage writes; a total too small makes it write past
// the array, which stops the compilation.
constexpr std::size_t dataSizeOf(const DriverFile& f) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < f.driverCount; ++i)
        n += 3 + modeRecordSize * std::size_t(modeCount(f.drivers[i]));
    return n;
}

// Low byte first, whatever the host's byte order; get16 reads values back the same way.
constexpr void put16(std::uint8_t* p, unsigned v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
constexpr void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// Builds the image of driverFiles[F] during compilation. The index is a template parameter because
// the size of the returned array depends on it. The data is written first and the header last,
// since the checksum covers the finished data.
template <std::size_t F>
constexpr auto buildDriverImage() {
    constexpr const DriverFile& f = driverFiles[F];
    constexpr std::size_t dataSize = dataSizeOf(f);
    std::array<std::uint8_t, imageHeaderSize + dataSize> image{};
    std::uint8_t* d = image.data() + imageHeaderSize;
    std::size_t at = 0;
    d[at++] = std::uint8_t(f.driverCount);
    for (std::size_t i = 0; i < f.driverCount; ++i) {
        int drv = f.drivers[i];
        d[at++] = std::uint8_t(drv);
        // The modes carry no numbers of their own: a reader counts up from this first one, so a
        // driver's mode numbers must have no gaps.
        d[at++] = std::uint8_t(firstModeOf(drv));
        d[at++] = std::uint8_t(modeCount(drv));
        for (const auto& m : modeTable) {
            if (m.driver != drv) continue;
            put16(d + at, m.width);
            put16(d + at + 2, m.height);
            put16(d + at + 4, m.colours);
            put16(d + at + 6, unsigned(aspectOf(m.width, m.height)));
            d[at + 8] = std::uint8_t(m.palette);
            at += modeRecordSize;
        }
    }
    // Header fields: signature in bytes 0 to 3, driver number at 4, data size at 6, checksum at
    // 10. The checksum leaves out the header itself.
    image[0] = 'L', image[1] = 'D', image[2] = 'R', image[3] = 'V';
    put16(image.data() + 4, f.drivers[0]);
    put32(image.data() + 6, std::uint32_t(dataSize));
    put32(image.data() + 10,
          imageChecksum(std::span<const std::uint8_t>(image.data() + imageHeaderSize, dataSize)));
    return image;
}

constexpr auto cgaImage = buildDriverImage<0>();
constexpr auto egaVgaImage = buildDriverImage<1>();
constexpr auto hercImage = buildDriverImage<2>();
constexpr auto attImage = buildDriverImage<3>();
constexpr auto pc3270Image = buildDriverImage<4>();
constexpr auto ibm8514Image = buildDriverImage<5>();

constexpr auto standardColours = platform::standardColours;

// The four-colour palettes: background black, then three fixed colours (indices into the
// standard colours).
using namespace platform::colour;
// Indexed by a palette's distance from PaletteKind::cga0, so the rows must follow the order of the
// four cga kinds.
constexpr std::array<std::array<std::uint8_t, 3>, 4> cgaPalettes{{
    {green, red, brown},
    {cyan, magenta, lightGray},
    {lightGreen, lightRed, yellow},
    {lightCyan, lightMagenta, white},
}};

unsigned get16(std::span<const std::uint8_t> d, std::size_t at) {
    return unsigned(d[at]) | unsigned(d[at + 1]) << 8;
}

}  // namespace

// Counts on from the first mode: vga gives 0 + 3 - 1 = 2, and egaMono, with mode 3 alone, gives 3
// + 1 - 1 = 3. A driver without modes gives -1.
int highestMode(int driver) {
    int n = modeCount(driver);
    return n > 0 ? firstModeOf(driver) + n - 1 : -1;
}

// Reads the layout that buildDriverImage writes, checking lengths before each read. One bad entry
// rejects the whole data, so a caller never gets a partial list. Bytes left after the last entry
// are ignored.
std::optional<std::vector<DriverEntry>> parseDriverData(std::span<const std::uint8_t> data) {
    if (data.empty()) return std::nullopt;
    std::vector<DriverEntry> entries;
    std::size_t at = 1;
    for (unsigned e = 0; e < data[0]; ++e) {
        // The three bytes of an entry's head must be there before any of them is read.
        if (at + 3 > data.size()) return std::nullopt;
        DriverEntry entry{data[at], {data[at + 1], {}}};
        unsigned count = data[at + 2];
        at += 3;
        // The whole run of records is measured here, so the loop below can read without further
        // length checks. A driver with no modes is refused too.
        if (entry.driver < 1 || entry.driver > maxDriver || count == 0 ||
            at + count * modeRecordSize > data.size())
            return std::nullopt;
        for (unsigned m = 0; m < count; ++m, at += modeRecordSize) {
            ModeInfo info{int(get16(data, at)), int(get16(data, at + 2)), int(get16(data, at + 4)),
                          int(get16(data, at + 6)), PaletteKind(data[at + 8])};
            // circle() scales its vertical radius by xasp, so a zero would flatten circles into
            // lines.
            bool sizeOk = info.width > 0 && info.height > 0 && info.xasp > 0;
            bool coloursOk =
                info.colours == 2 || info.colours == 4 || info.colours == 16 || info.colours == 256;
            // Tests the raw byte, so that no value past the last palette kind reaches paletteOf.
            if (!sizeOk || !coloursOk || data[at + 8] > std::uint8_t(PaletteKind::colour256))
                return std::nullopt;
            // Kept as a mode that is not there, so the modes after it keep their numbers.
            if (info.width > maxWidth || info.height > maxHeight) info = ModeInfo{};
            entry.modes.modes.push_back(info);
        }
        entries.push_back(std::move(entry));
    }
    // Reached with nothing when the leading count is 0, which is refused like any other bad data.
    if (entries.empty()) return std::nullopt;
    return entries;
}

std::vector<std::uint32_t> paletteOf(const ModeInfo& info) {
    // Every entry starts black, so the cases below set only the others; entry 0 stays the
    // background.
    std::vector<std::uint32_t> p(std::size_t(info.colours), 0);
    auto set = [&](std::size_t i, std::uint32_t c) {
        // Drops entries past the mode's colour count, as a parsed mode may pair a four-colour
        // palette with only two colours.
        if (i < p.size()) p[i] = c;
    };
    switch (info.palette) {
        case PaletteKind::mono:
            set(1, standardColours[white]);
            break;
        case PaletteKind::cga0:
        case PaletteKind::cga1:
        case PaletteKind::cga2:
        case PaletteKind::cga3: {
            const auto& c = cgaPalettes[std::size_t(info.palette) - std::size_t(PaletteKind::cga0)];
            for (std::size_t i = 0; i < c.size(); ++i) set(i + 1, standardColours[c[i]]);
            break;
        }
        case PaletteKind::colour16:
        case PaletteKind::colour256:
            // Past the sixteen standard colours, a grey ramp.
            for (std::size_t i = 0; i < p.size(); ++i) {
                // A mode with fewer than sixteen colours takes the first of the standard ones:
                // ega64's mode 1 gets four.
                if (i < standardColours.size()) {
                    p[i] = standardColours[i];
                } else {
                    // Spreads entries 16 to 255 over the full range: entry 16 gives 0, and entry
                    // 255 gives 239 * 255 / 239 = 255.
                    auto g = std::uint32_t((i - 16) * 255 / 239);
                    p[i] = g << 16 | g << 8 | g;
                }
            }
            break;
    }
    return p;
}

// Looks only at the entries in use, so driver 0 does not match the zero filler and gives nullptr,
// as does any number no file serves.
const char* driverFileName(int driver) {
    for (const auto& f : driverFiles)
        for (std::size_t i = 0; i < f.driverCount; ++i)
            if (f.drivers[i] == driver) return f.name;
    return nullptr;
}

// The span views a constant with static storage, so it stays valid for the whole run; the same
// holds for the linked drivers below.
std::span<const std::uint8_t> ibm8514DriverImage() { return ibm8514Image; }

}  // namespace graph::detail

namespace graph::linked {
std::span<const std::uint8_t> cgaDriver() { return detail::cgaImage; }
std::span<const std::uint8_t> egaVgaDriver() { return detail::egaVgaImage; }
std::span<const std::uint8_t> hercDriver() { return detail::hercImage; }
std::span<const std::uint8_t> attDriver() { return detail::attImage; }
std::span<const std::uint8_t> pc3270Driver() { return detail::pc3270Image; }
}  // namespace graph::linked
