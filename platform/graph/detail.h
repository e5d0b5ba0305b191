#pragma once

// Private to the kit: what its raster, shapes, images and text share.

#include <cstdint>
#include <span>

namespace graph::detail {

// The kit's linked images: a header, then the data.
//   bytes 0-3   signature: "LDRV" for a driver, "LFNT" for a font
//   bytes 4-5   driver or font number, little-endian
//   bytes 6-9   length of the data that follows the header, little-endian
//   bytes 10-13 checksum of that data, little-endian (imageChecksum)
constexpr std::size_t imageHeaderSize = 14;

constexpr std::uint32_t imageChecksum(std::span<const std::uint8_t> data) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (auto b : data) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

// Validates an image of the given signature; returns its number, or a negative kit error.
int validateImage(std::span<const std::uint8_t> image, const char (&signature)[5],
                  int badSignatureError);
// The data of a validated image.
std::span<const std::uint8_t> imageData(std::span<const std::uint8_t> image);

// Raster access for the text renderer.
bool graphicsOpen();
int currentColor();
// A line in `color` with the current write mode, clipped to the screen.
void strokeLine(int x1, int y1, int x2, int y2, int color);
// A pixel with the current write mode, clipped.
void plotPixel(int x, int y, int color);
int& currentX();
int& currentY();
void setResult(int code);

// Text state reset with the kit (implemented by the text renderer).
void resetText();
// Forgets the registered fonts; resetKit calls it, initGraph (which resets the text style
// through resetText) does not, so fonts registered before initGraph stay registered.
void forgetFonts();

}  // namespace graph::detail
