#pragma once

// Reading of Hershey font data in the .jhf text format: per glyph a five-digit number, a
// three-digit vertex count, then that many coordinate pairs, each coordinate a character
// offset by 'R'. The first pair is the glyph's left and right bound, " R" lifts the pen.
// A long glyph may continue on the next line.

#include <filesystem>
#include <string_view>
#include <vector>

namespace fontbuild {

struct HersheyPoint {
    int x = 0;
    int y = 0;
};

struct HersheyGlyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<HersheyPoint>> strokes;
};

// The glyphs in file order; throws std::runtime_error on malformed data.
std::vector<HersheyGlyph> parseHershey(std::string_view text);
std::vector<HersheyGlyph> readHershey(const std::filesystem::path& file);

}  // namespace fontbuild
