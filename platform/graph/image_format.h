#pragma once

// The header of the kit's linked images, shared with the build step that writes the fonts.

#include <cstddef>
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

}  // namespace graph::detail
