#pragma once

#include <filesystem>

#include "platform/host/host.h"

namespace platform {

// Writes the surface as an 8-bit indexed PNG: each pixel value is the colour number, the
// palette the surface's. Throws std::runtime_error when the file cannot be written.
void writeIndexedPng(const std::filesystem::path& file, const Surface& surface);

}  // namespace platform
