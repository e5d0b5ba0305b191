/*
 * Turns the text page into a picture of palette indices, one byte per pixel, redrawing every cell
 * on each call. The page is held by reference, so draw() picks up whatever it contains at that
 * moment.
 */
#include "platform/host/window/text_picture.h"

#include <algorithm>

#include "platform/fonts/text_font.h"

namespace platform::window {

namespace {
// The cursor's rows in its cell, as the VGA draws it in a 16-row cell.
constexpr int cursorFirstRow = 14, cursorLastRow = 15;
}  // namespace

const Surface& TextPicture::draw() {
    using textfont::glyphHeight, textfont::glyphWidth;
    const int columns = std::clamp(page_.columns, 1, TextScreen::maxColumns);
    const int rows = std::clamp(page_.rows, 1, TextScreen::maxRows);
    const int width = columns * glyphWidth, height = rows * glyphHeight;
    // An unchanged size never reallocates, which keeps the pixels' address; growth may move them.
    pixels_.resize(std::size_t(width) * std::size_t(height));
    const auto font = textfont::glyphs();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const std::uint8_t attr = page_.attrAt(x, y);
            // Attribute 0x9E gives fg 14 and bg 1, as the mask drops bit 7.
            const std::uint8_t fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
            const auto glyph = font.subspan(page_.charAt(x, y) * textfont::glyphBytes, glyphHeight);
            // A cursor position outside the clamped page matches no cell, so none is drawn.
            const bool cursor = x == page_.cursorX && y == page_.cursorY;
            for (int r = 0; r < glyphHeight; ++r) {
                std::uint8_t bits = glyph[std::size_t(r)];
                if (cursor && r >= cursorFirstRow && r <= cursorLastRow) bits = 0xFF;
                std::uint8_t* out = pixels_.data() +
                                    std::size_t(y * glyphHeight + r) * std::size_t(width) +
                                    std::size_t(x * glyphWidth);
                // Bit 7 is the leftmost pixel: 0xC0 puts fg in columns 0 and 1.
                for (int c = 0; c < glyphWidth; ++c) out[c] = bits & (0x80 >> c) ? fg : bg;
            }
        }
    surface_ = Surface{width, height, pixels_, standardColours};
    return surface_;
}

}  // namespace platform::window
