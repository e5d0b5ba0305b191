#pragma once

// The kit's 8x8 bitmap font from a console font, in code page 437 order.

#include <array>
#include <cstdint>

#include "platform/fonts/tool/psf.h"
#include "platform/graph/font_format.h"

namespace fontbuild {

using BitmapFont = std::array<std::uint8_t, graph::fontformat::bitmapFontBytes>;

// Codes whose character the console font lacks stay blank.
BitmapFont buildBitmapFont(const ConsoleFont& font, const std::array<char32_t, 256>& codePage);

}  // namespace fontbuild
