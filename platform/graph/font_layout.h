#pragma once

// Where text goes: character sizes, advances, and the strokes and pixel runs of a text,
// drawn straight into the framebuffer.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graph/font_stroke.h"

namespace graph::detail {

struct Kit;

// Horizontal and vertical multipliers of the design size.
struct CharScale {
    int multX = 1;
    int divX = 1;
    int multY = 1;
    int divY = 1;

    bool operator==(const CharScale&) const = default;
};

constexpr int maxCharSize = 10;

// The multipliers of character size 1..maxCharSize.
CharScale sizeScale(int charSize);

// A stroked font worked out at one size: where each font unit lands along each axis and
// how far each advance width moves, so that drawing a string divides nothing.
struct ScaledFont {
    const StrokeFont* font = nullptr;  // what it was worked out for; nothing yet
    CharScale scale{};
    std::array<std::int64_t, 256> x{}, y{};  // pixels from the cell's corner, by unit + 128
    std::array<std::int64_t, 256> advance{};  // pixels, by design-size width
    // How far any stroke of the font reaches from its cell's corner, in pixels.
    std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Works `font` out at `scale` into `out`, unless `out` already holds just that. A font
// registered again must be worked out again: forget() it then.
void scaleFont(ScaledFont& out, const StrokeFont& font, const CharScale& scale);
inline void forget(ScaledFont& s) { s.font = nullptr; }

struct TextBox {
    int width = 0;
    int height = 0;
};

// Stroked text with its cell's top-left at (x, y), in `value` with write mode `mode`.
TextBox strokeTextBox(const ScaledFont& font, std::string_view text);
void strokeText(Kit& k, const ScaledFont& font, std::string_view text, int x, int y,
                bool vertical, std::uint8_t value, int mode);

// The 8x8 bitmap font at `size` times its pixels, drawn as horizontal runs.
TextBox bitmapTextBox(std::string_view text, int size);
void bitmapText(Kit& k, std::string_view text, int x, int y, int size, bool vertical,
                std::uint8_t value, int mode);

}  // namespace graph::detail
