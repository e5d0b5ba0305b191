#pragma once

// The text console's font as a window shows the text page: the VGA console's 8x16 font,
// linked from the font build step.

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::textfont {

constexpr int glyphWidth = 8, glyphHeight = 16;
constexpr std::size_t glyphBytes =
    glyphHeight;  // a byte per row, the leftmost pixel in the top bit
constexpr std::size_t fontBytes = 256 * glyphBytes;

// The 256 glyphs in code page 437 order, top row first.
std::span<const std::uint8_t, fontBytes> glyphs();

}  // namespace platform::textfont
