#pragma once

// Private to the kit: drivers made known to initGraph, from linked images or driver files.

#include <cstdint>
#include <span>
#include <string_view>

namespace graph::detail {

// Validates a driver image and registers every driver it serves; returns its driver
// number, or grInvalidDriver (also recorded as the result).
int installDriverImage(std::span<const std::uint8_t> image);

// Loads the file of `driver` from `folder` (empty: the current folder), names compared
// without regard to case as DOS does. grOk, grFileNotFound or grInvalidDriver.
int loadDriverFile(int driver, std::string_view folder);

}  // namespace graph::detail
