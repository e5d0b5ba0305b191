#pragma once

// Where text goes: character sizes, advances, and the strokes and pixel runs of a text,
// handed to a sink so that the layout can be checked without a screen.

#include <string_view>

#include "platform/graph/font_stroke.h"

namespace graph::detail {

// Horizontal and vertical multipliers of the design size.
struct CharScale {
    int multX = 1;
    int divX = 1;
    int multY = 1;
    int divY = 1;
};

constexpr int maxCharSize = 10;

// The multipliers of character size 1..maxCharSize.
CharScale sizeScale(int charSize);

// A character's advance: its width times multX/divX, rounded down per character.
int scaledAdvance(int width, const CharScale& scale);

class TextSink {
public:
    virtual void line(int x1, int y1, int x2, int y2) = 0;

protected:
    ~TextSink() = default;
};

struct TextBox {
    int width = 0;
    int height = 0;
};

// Stroked text with its cell's top-left at (x, y).
TextBox strokeTextBox(const StrokeFont& font, std::string_view text, const CharScale& scale);
void strokeText(const StrokeFont& font, std::string_view text, int x, int y,
                const CharScale& scale, bool vertical, TextSink& sink);

// The 8x8 bitmap font at `size` times its pixels, drawn as horizontal runs.
TextBox bitmapTextBox(std::string_view text, int size);
void bitmapText(std::string_view text, int x, int y, int size, bool vertical, TextSink& sink);

}  // namespace graph::detail
