#include "platform/host/tty/colour_map.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::terminal::CellStyle;
using platform::terminal::sgrFor;
using platform::terminal::styleFor;

struct Case {
    std::uint8_t attr;
    int colours;
    CellStyle style;
};

TEST(ColourMap, AttributesOnTerminals) {
    const Case cases[] = {
        // 16 colours: the PC's blue-green-red order becomes the terminal's red-green-blue
        {0x07, 16, {7, 0, false, false, false}},
        {0x1F, 16, {15, 4, false, false, false}},  // bright white on blue
        {0x4E, 16, {11, 1, false, false, false}},  // yellow on red
        {0x70, 16, {0, 7, false, false, false}},
        {0x06, 16, {3, 0, false, false, false}},   // brown
        {0x08, 16, {8, 0, false, false, false}},   // dark grey
        {0x0B, 16, {14, 0, false, false, false}},  // light cyan
        {0x8C, 16, {9, 0, false, true, false}},    // blinking light red
        {0x25, 256, {5, 2, false, false, false}},
        // 8 colours: bright foregrounds are bold
        {0x1F, 8, {7, 4, true, false, false}},
        {0x4E, 8, {3, 1, true, false, false}},
        {0x0B, 8, {6, 0, true, false, false}},
        // ... unless bold of the background's own colour would vanish
        {0x08, 8, {7, 0, true, false, false}},
        {0x19, 8, {7, 4, true, false, false}},
        {0x7F, 8, {0, 7, true, false, false}},
        {0x77, 8, {7, 7, false, false, false}},  // grey on grey stays invisible, as meant
        // no colour at all
        {0x07, 0, {7, 0, false, false, false}},
        {0x70, 0, {7, 0, false, false, true}},
        {0x1F, 0, {7, 0, true, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styleFor(c.attr, c.colours), c.style)
            << "attr " << int(c.attr) << " on " << c.colours << " colours";
}

TEST(ColourMap, SixteenColoursAreAllDistinct) {
    std::set<int> fg, bg;
    for (int a = 0; a < 16; ++a) fg.insert(styleFor(std::uint8_t(a), 16).fg);
    for (int b = 0; b < 8; ++b) bg.insert(styleFor(std::uint8_t(b << 4), 16).bg);
    EXPECT_EQ(fg.size(), 16u);
    EXPECT_EQ(bg.size(), 8u);
}

TEST(ColourMap, SgrSequences) {
    EXPECT_EQ(sgrFor(styleFor(0x1F, 16), 16), "\x1b[0;97;44m");
    EXPECT_EQ(sgrFor(styleFor(0x4E, 16), 16), "\x1b[0;93;41m");
    EXPECT_EQ(sgrFor(styleFor(0x70, 16), 16), "\x1b[0;30;47m");
    EXPECT_EQ(sgrFor(styleFor(0x1F, 8), 8), "\x1b[0;1;37;44m");
    EXPECT_EQ(sgrFor(styleFor(0x8C, 16), 16), "\x1b[0;5;91;40m");
    EXPECT_EQ(sgrFor(styleFor(0x70, 0), 0), "\x1b[0;7m");
}

}  // namespace
