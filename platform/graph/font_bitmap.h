#pragma once

// The kit's built-in 8x8 bitmap font (font 0), linked from the font build step.

#include <cstdint>
#include <span>

#include "platform/graph/font_format.h"

namespace graph::detail {

std::span<const std::uint8_t, fontformat::bitmapFontBytes> bitmapFont();

}  // namespace graph::detail
