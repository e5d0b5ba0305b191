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

void setResult(int code);

// Back to the default text style; initGraph does it.
void resetText();
// Forgets the registered fonts (resetKit does, initGraph does not: fonts registered before
// initGraph stay registered).
void forgetFonts();

}  // namespace graph::detail
