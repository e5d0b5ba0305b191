#pragma once

// The package's icon: the show's banknote as the kit draws it, written as PNGs of any size
// and as an SVG.
#include <algorithm>
#include <cmath>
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
    std::uint32_t colour(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * width + x];
    }
};

// Runs the show's own banknote routine on the kit and keeps what it drew.
Picture drawBanknote();

// The margin, a fraction of the side, that every size leaves around the picture.
constexpr double margin = 1.0 / 24;

// The icon's square in picture pixel widths: its side, and the picture's top-left corner on
// it, the picture centred at its shape on a 4:3 screen inside the margin.
struct Square {
    double side, left, top;
};
inline Square squareAround(const Picture& picture) {
    const double shownHeight = picture.height * picture.pixelHeight;
    const double side = std::max<double>(picture.width, shownHeight) / (1 - 2 * margin);
    return {side, (side - picture.width) / 2, (side - shownHeight) / 2};
}

// A maskable icon's square: launchers cut it to any shape that holds the circle of 80% of
// its side around its centre, so the whole picture lies in that circle.
constexpr double maskableSafeZone = 0.8;
inline Square maskableSquareAround(const Picture& picture) {
    const double shownHeight = picture.height * picture.pixelHeight;
    // A little inside the circle, so that no smoothed edge pixel crosses it.
    const double side = std::hypot(double(picture.width), shownHeight) / maskableSafeZone + 4;
    return {side, (side - picture.width) / 2, (side - shownHeight) / 2};
}

// Square, the picture centred at its shape on a 4:3 screen; transparent around it. RGBA, four
// bytes a pixel, row after row.
std::vector<std::uint8_t> iconPixels(const Picture& picture, int size);
void writePng(const std::filesystem::path& file, const Picture& picture, int size);
// The maskable form: the picture inside the safe zone on an opaque black square.
void writeMaskablePng(const std::filesystem::path& file, const Picture& picture, int size);
void writeSvg(const std::filesystem::path& file, const Picture& picture);
// The icon at each of `sizes` as C++ that defines talven::windowIcons() (talven/icons.h), for
// the program to carry its icon built in.
void writeSource(const std::filesystem::path& file, const Picture& picture,
                 const std::vector<int>& sizes);

}  // namespace icon
