// Screen images: imageSize, getImage and putImage. An image is a 4-byte header (width - 1
// and height - 1, 16 bits each, little-endian) and then one byte per pixel, row after row.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/graph/raster.h"

namespace graph::detail {
namespace {

constexpr std::size_t headerSize = 4;
// The header stores a side minus 1 in 16 bits, so 65536 is the longest side it can hold.
constexpr std::int64_t maxSide = 65536;

struct Extent {
    std::int64_t width = 0, height = 0;
    std::uint64_t bytes() const { return headerSize + std::uint64_t(width * height); }
};

// The extent of a rectangle given by any two corners; nothing when it is too large.
std::optional<Extent> extentOf(int x1, int y1, int x2, int y2) {
    // Corners are inclusive and may come in either order: x1 = 10, x2 = 3 gives width 8. Widening
    // before the subtraction keeps far-apart corners from overflowing int.
    Extent e{std::llabs(std::int64_t(x2) - x1) + 1, std::llabs(std::int64_t(y2) - y1) + 1};
    // The sides are tested first, so bytes() multiplies only bounded values. The byte limit still
    // matters: 65536 by 65536 passes the side tests but does not fit in unsigned.
    if (e.width > maxSide || e.height > maxSide || e.bytes() > std::numeric_limits<unsigned>::max())
        return std::nullopt;
    return e;
}

std::uint8_t applyOp(std::uint8_t dst, std::uint8_t src, int op, std::uint8_t mask) {
    switch (op) {
        case xorPut:
            return dst ^ src;
        case orPut:
            return dst | src;
        case andPut:
            return dst & src;
        case notPut:
            // The complement sets the bits above the colour too, so it is cut back: src 0x05 with
            // mask 0x0F gives 0xFA, then 0x0A.
            return std::uint8_t(~src) & mask;
        // copyPut lands here; putImage has already refused values outside the known operations.
        default:
            return src;
    }
}

}  // namespace
}  // namespace graph::detail

namespace graph {

using namespace detail;

// Works from the coordinates alone, so unlike getImage and putImage it does not ask for a drawable
// kit.
unsigned imageSize(int x1, int y1, int x2, int y2) {
    auto e = extentOf(x1, y1, x2, y2);
    if (!e) {
        setResult(grError);
        return 0;
    }
    return unsigned(e->bytes());
}

void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    Kit& k = kit();
    if (!drawable(k)) return;
    auto e = extentOf(x1, y1, x2, y2);
    // Tested before the first write, so a refused call leaves the buffer as it was.
    if (!e || buffer.size() < e->bytes()) {
        setResult(grError);
        return;
    }
    std::int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    auto w = std::uint32_t(e->width - 1), h = std::uint32_t(e->height - 1);
    buffer[0] = std::uint8_t(w), buffer[1] = std::uint8_t(w >> 8);
    buffer[2] = std::uint8_t(h), buffer[3] = std::uint8_t(h >> 8);
    // Off the screen reads as background; the rest is copied a row at a time.
    std::uint8_t* out = buffer.data() + headerSize;
    auto width = std::size_t(e->width);
    std::fill(out, out + width * std::size_t(e->height), std::uint8_t(0));
    // c0 to c1 (exclusive) are the image columns that lie on the screen. With left = -3, width 10
    // and a 640-pixel screen they are 3 to 10, so seven pixels are copied from screen column 0. A
    // rectangle wholly to one side gives c0 >= c1, and the loop never runs.
    std::int64_t c0 = std::max<std::int64_t>(0, -left);
    std::int64_t c1 = std::min<std::int64_t>(e->width, k.info.width - left);
    for (std::int64_t r = 0; r < e->height && c0 < c1; ++r) {
        std::int64_t y = top + r;
        if (y < 0 || y >= k.info.height) continue;
        std::memcpy(out + std::size_t(r) * width + std::size_t(c0), rowOf(k, y) + (left + c0),
                    std::size_t(c1 - c0));
    }
}

void putImage(int x, int y, std::span<const std::uint8_t> buffer, int op) {
    Kit& k = kit();
    if (!drawable(k)) return;
    // The size test must come before the header bytes are read below.
    if (op < copyPut || op > notPut || buffer.size() < headerSize) {
        setResult(grError);
        return;
    }
    // Sides read this way lie between 1 and 65536, so bytes() cannot overflow and extentOf is not
    // needed. A buffer longer than the image is accepted.
    Extent e{std::int64_t(buffer[0] | buffer[1] << 8) + 1,
             std::int64_t(buffer[2] | buffer[3] << 8) + 1};
    if (buffer.size() < e.bytes()) {
        setResult(grError);
        return;
    }
    if (op == copyPut) noteErased(x, y, int(x + e.width - 1), int(y + e.height - 1));
    std::int64_t c0 = std::max<std::int64_t>(0, -std::int64_t(x));
    std::int64_t c1 = std::min<std::int64_t>(e.width, std::int64_t(k.info.width) - x);
    for (std::int64_t r = 0; r < e.height && c0 < c1; ++r) {
        std::int64_t sy = std::int64_t(y) + r;
        if (sy < 0 || sy >= k.info.height) continue;
        const std::uint8_t* src = buffer.data() + headerSize + std::size_t(r * e.width);
        std::uint8_t* row = rowOf(k, sy);
        for (std::int64_t c = c0; c < c1; ++c) {
            std::uint8_t& dst = row[x + c];
            // The source is masked before the operation, so stray high bits in a caller's buffer
            // do not reach the screen.
            dst = applyOp(dst, src[c] & k.colourMask, op, k.colourMask);
        }
    }
}

}  // namespace graph
