#pragma once

// Bitmap fonts from a console font, in code page 437 order: the kit's 8x8 font, and the
// text console's 8x16 one that a window shows the text page in.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/fonts/tool/psf.h"
#include "platform/graph/font_format.h"

namespace fontbuild {

using BitmapFont = std::array<std::uint8_t, graph::fontformat::bitmapFontBytes>;

// The glyphs of `font` (`height` rows each, top row first, the leftmost pixel in the top bit)
// at their code page codes, 256 of them. Codes whose character the console font lacks stay
// blank; a font of another height is refused.
std::vector<std::uint8_t> codePageGlyphs(const ConsoleFont& font,
                                         const std::array<char32_t, 256>& codePage, int height);
BitmapFont buildBitmapFont(const ConsoleFont& font, const std::array<char32_t, 256>& codePage);

}  // namespace fontbuild
