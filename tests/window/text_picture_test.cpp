// The text page as the window draws it: cells in the 8x16 console font, colours from the
// attribute, the cursor an underline.
#include <gtest/gtest.h>

#include "platform/fonts/text_font.h"
#include "platform/host/window/window_testing.h"

namespace platform::window {
namespace {

TEST(TextPicture, DrawsEachCellInItsAttributesColoursWithTheCursorUnderlined) {
    TextScreen page;
    page.charAt(3, 2) = 'A';
    page.attrAt(3, 2) = 0x9E;  // blinking yellow on blue: drawn steady, on blue
    page.charAt(4, 2) = 'B';
    page.attrAt(4, 2) = 0x1E;
    page.cursorX = 4, page.cursorY = 2;
    TextPicture picture(page);
    const Surface& s = picture.draw();
    ASSERT_EQ(s.width, 640);
    ASSERT_EQ(s.height, 400);
    ASSERT_EQ(s.palette.size(), 16u);
    EXPECT_EQ(s.palette[14], 0xFFFF55u);
    auto pixel = [&](int x, int y) { return s.pixels[std::size_t(y) * 640 + std::size_t(x)]; };
    const auto font = textfont::glyphs();
    int lit = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool a = font[std::size_t('A') * 16 + std::size_t(r)] & (0x80 >> c);
            const bool b = font[std::size_t('B') * 16 + std::size_t(r)] & (0x80 >> c);
            lit += a;
            EXPECT_EQ(pixel(3 * 8 + c, 2 * 16 + r), a ? 14 : 1) << "A at " << c << "," << r;
            EXPECT_EQ(pixel(4 * 8 + c, 2 * 16 + r), b || r >= 14 ? 14 : 1)
                << "B at " << c << "," << r;
        }
    EXPECT_GT(lit, 12);         // the build step took a real font, not blank glyphs
    EXPECT_EQ(pixel(0, 0), 0);  // a blank page elsewhere: spaces in 07h, black
    EXPECT_EQ(pixel(639, 399), 0);

    page.columns = 40;  // a 40-column mode: half as wide, the same cells
    EXPECT_EQ(picture.draw().width, 320);
}

}  // namespace
}  // namespace platform::window
