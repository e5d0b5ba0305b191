#pragma once

// Reading of a Linux console font (PSF version 1, optionally gzip-compressed) with its
// Unicode table.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

namespace fontbuild {

struct ConsoleFont {
    int height = 0;                     // rows per glyph; the width is 8
    std::vector<std::uint8_t> bitmaps;  // glyph after glyph, one byte per row
    std::map<char32_t, int> glyphOf;    // Unicode character -> glyph index

    std::span<const std::uint8_t> glyph(int index) const {
        return std::span(bitmaps).subspan(std::size_t(index) * height, height);
    }
};

// Throws std::runtime_error when the data is not a PSF1 font with a Unicode table.
ConsoleFont parsePsf(std::span<const std::uint8_t> data);
ConsoleFont readPsf(const std::filesystem::path& file);

}  // namespace fontbuild
