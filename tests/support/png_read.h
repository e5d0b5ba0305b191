#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// An indexed PNG as its colour numbers, row after row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const IndexedImage&) const = default;
};

// Throws std::runtime_error for a file that is missing or not an 8-bit (or less) indexed PNG.
IndexedImage readIndexedPng(const std::filesystem::path& file);

}  // namespace testsupport
