#pragma once

// The package's icon: the show's banknote as the kit draws it, written as PNGs of any size
// and as an SVG.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace icon {

// The picture cut to what the kit drew, in the mode's own pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
    std::vector<bool> inside;        // false for the background around the picture
    double pixelHeight = 1;          // a pixel's height in pixel widths, on a 4:3 screen

    bool at(int x, int y) const { return inside[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t colour(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// Runs the show's own banknote routine on the kit and keeps what it drew.
Picture drawBanknote();

// The margin, a fraction of the side, that every size leaves around the picture.
constexpr double margin = 1.0 / 24;

// Square, the picture centred at its shape on a 4:3 screen; transparent around it.
void writePng(const std::filesystem::path& file, const Picture& picture, int size);
void writeSvg(const std::filesystem::path& file, const Picture& picture);

}  // namespace icon
