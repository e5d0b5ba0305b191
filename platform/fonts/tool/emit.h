#pragma once

// Writing of the generated C++ source that links the fonts into the kit.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fontbuild {

struct LinkedImage {
    std::string symbol;               // accessor name in graph::linked
    std::vector<std::uint8_t> bytes;  // the complete image, header included
};

// The font image: the kit's image header ("LFNT", number, length, checksum), then the data.
std::vector<std::uint8_t> fontImage(int number, std::span<const std::uint8_t> data);

void writeSource(const std::filesystem::path& file, std::span<const LinkedImage> images,
                 std::span<const std::uint8_t> bitmapFont);
// The text console's font, as platform/fonts/text_font.h declares it.
void writeTextFontSource(const std::filesystem::path& file, std::span<const std::uint8_t> glyphs);

}  // namespace fontbuild
