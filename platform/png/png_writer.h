#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/pc/pc.h"

namespace platform {

// The surface as an 8-bit indexed PNG: each pixel value is the colour number, the palette the
// surface's. Throws std::runtime_error for a surface with no picture.
std::vector<std::uint8_t> encodeIndexedPng(const Surface& surface);

// The same, written to `file` as a new file in its folder's place for the name (a link or a
// file there is replaced, never written through). Throws std::runtime_error when the file
// cannot be written.
void writeIndexedPng(const std::filesystem::path& file, const Surface& surface);

}  // namespace platform
