#pragma once

// Private to the kit: the drivers' modes, as the kit knows them and as its driver images
// carry them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace graph::detail {

constexpr int maxDriver = 10;
constexpr int aspectBase = 10000;  // yasp; xasp is relative to it

enum class PaletteKind : std::uint8_t { colour16, mono, cga0, cga1, cga2, cga3, colour256 };

struct ModeInfo {
    int width = 0;
    int height = 0;
    int colours = 0;
    int xasp = aspectBase;
    PaletteKind palette = PaletteKind::colour16;
};

struct DriverModes {
    int firstMode = 0;
    std::vector<ModeInfo> modes;

    // nullptr also for a mode a driver file claimed but no adapter had (width 0).
    const ModeInfo* find(int mode) const {
        int i = mode - firstMode;
        if (i < 0 || i >= int(modes.size()) || modes[std::size_t(i)].width == 0) return nullptr;
        return &modes[std::size_t(i)];
    }
};

// One mode of one driver, as the hardware has it.
struct ModeSpec {
    std::uint8_t driver;
    std::uint8_t mode;
    std::uint16_t width;
    std::uint16_t height;
    std::uint16_t colours;
    PaletteKind palette;
};

// A 4:3 screen: Xasp/Yasp = (4/width)/(3/height), rounded, with Yasp = aspectBase.
constexpr int aspectOf(int width, int height) {
    return int((8LL * aspectBase * height + 3LL * width) / (6LL * width));
}

// The mode the kit's detection reports for a driver (its highest), or -1.
int highestMode(int driver);

// Reads the mode tables out of a validated driver image's data; nothing on a malformed one.
// Each entry is for one driver number.
struct DriverEntry {
    int driver;
    DriverModes modes;
};
std::optional<std::vector<DriverEntry>> parseDriverData(std::span<const std::uint8_t> data);

// The colours a mode's palette shows (0xRRGGBB), `colours` of them.
std::vector<std::uint32_t> paletteOf(const ModeInfo& info);

// The driver file initGraph looks for when a driver is not registered, e.g. "EGAVGA.BGI".
const char* driverFileName(int driver);

// The image of the IBM 8514 driver, which the program does not link: for the tests and the
// tools that write its file.
std::span<const std::uint8_t> ibm8514DriverImage();

}  // namespace graph::detail
