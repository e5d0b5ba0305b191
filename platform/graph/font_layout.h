#pragma once

// Where text goes: character sizes, advances, and the strokes and pixel runs of a text,
// drawn straight into the framebuffer.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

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
// how far each advance width moves, so that drawing a string divides nothing; and, made
// the first time a glyph is drawn whole on a screen, its pixels.
struct ScaledFont {
    const StrokeFont* font = nullptr;  // the design it was worked out for; nothing yet
    CharScale scale{};
    std::array<std::int64_t, 256> x{}, y{};   // pixels from the cell's corner, by unit + 128
    std::array<std::int64_t, 256> advance{};  // pixels, by design-size width
    // How far any stroke of the font reaches from its cell's corner, in pixels.
    std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;

    // A glyph's pixels, as offsets from its cell's corner on a screen rowWidth wide, in
    // `offsets`: the `copied` ones its strokes cover, then the `flipped` ones they cover an
    // odd number of times (what XOR changes).
    struct Pixels {
        std::uint32_t first = 0, copied = 0, flipped = 0;
        bool made = false;
    };
    int rowWidth = 0;
    std::array<Pixels, 256> glyphs{};
    std::vector<std::int32_t> offsets;
};

// The fonts worked out at the last few sizes used: the show keeps coming back to a handful
// of styles.
struct ScaledFonts {
    std::array<ScaledFont, 8> sizes{};
    std::size_t next = 0;  // the one to replace next
};

// `font` worked out at `scale` (in the design that draws that size), from `cache` or made
// there. A font registered again must
// be worked out again: forget() the cache then.
ScaledFont& scaleFont(ScaledFonts& cache, const StrokeFont& font, const CharScale& scale);
void forget(ScaledFonts& cache);

struct TextBox {
    int width = 0;
    int height = 0;
};

// Stroked text with its cell's top-left at (x, y), in `value` with write mode `mode`.
TextBox strokeTextBox(const ScaledFont& font, std::string_view text);
void strokeText(Kit& k, ScaledFont& font, std::string_view text, int x, int y, bool vertical,
                std::uint8_t value, int mode);

// The 8x8 bitmap font at `size` times its pixels, drawn as horizontal runs.
TextBox bitmapTextBox(std::string_view text, int size);
void bitmapText(Kit& k, std::string_view text, int x, int y, int size, bool vertical,
                std::uint8_t value, int mode);

}  // namespace graph::detail
