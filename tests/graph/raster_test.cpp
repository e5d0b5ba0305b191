// Pixels, lines, rectangles, bars, fill styles and write modes, clipped to the screen.
#include <climits>

#include "tests/graph/kit_fixture.h"

namespace {

using namespace graph;
using kittest::KitScreen;
using kittest::KitSetup;
using Rows = std::vector<std::string>;

// These tests draw on the screen and read it back pixel by pixel, as rows of text, or as a count
// of one colour over all 640 * 200 = 128000 pixels. Nearly all run on KitScreen, which opens VGA
// 640x200 in 16 colours; the two-colour test opens its own mode. Colour, fill style and write mode
// persist between calls, and clearDevice() wipes the pixels without resetting them, so a test can
// clear and go on drawing with the same settings. Coordinates reach INT_MIN and INT_MAX to show
// that clipping holds without overflow.
TEST_F(KitScreen, PixelsOffTheScreenAreIgnored) {
    // The first four points lie one step past each edge. In {INT_MAX, 5} the row is valid, but 5 *
    // 640 + INT_MAX overflows an int, so the bounds have to be tested before an index is formed.
    const Point outside[] = {
        {-1, 0}, {0, -1}, {640, 0}, {0, 200}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, 5}};
    for (auto p : outside) {
        putPixel(p.x, p.y, 15);
        EXPECT_EQ(getPixel(p.x, p.y), 0);
    }
    // Reading the same point back cannot reveal a write that wrapped: (640, 0) taken as an index
    // would light (0, 1). Counting the whole screen does.
    EXPECT_EQ(count(0), 640L * 200);
    EXPECT_EQ(graphResult(), grOk);  // off the screen is no error
    putPixel(639, 199, 9);
    EXPECT_EQ(getPixel(639, 199), 9);
}

TEST_F(KitSetup, TwoColourModesKeepTheLowestBitOfAColour) {
    open(cga, cgaHi);
    // 12 is 1100 in binary and gives 0, 5 is 101 and gives 1, and -1 has all bits set and gives 1.
    // The screen is not cleared between rows, so a 0 must really put out what an earlier row lit.
    const int colours[][2] = {{15, 1}, {0, 0}, {12, 0}, {1, 1}, {5, 1}, {14, 0}, {-1, 1}};
    for (auto [colour, pixel] : colours) {
        SCOPED_TRACE(colour);
        putPixel(3, 3, colour);
        EXPECT_EQ(getPixel(3, 3), pixel);
        setColor(colour);
        line(5, 5, 5, 5);
        EXPECT_EQ(getPixel(5, 5), pixel);
        setFillStyle(solidFill, colour);
        bar(7, 7, 8, 8);
        EXPECT_EQ(getPixel(8, 8), pixel);
    }
}

TEST_F(KitScreen, LinesHitBothEndsAndStepOncePerColumnOrRow) {
    setColor(14);
    // Eleven columns share five rows, one pixel per column, split 2, 2, 3, 2, 2.
    line(10, 10, 20, 14);
    EXPECT_EQ(region(10, 10, 20, 14), (Rows{
                                          "EE.........",
                                          "..EE.......",
                                          "....EEE....",
                                          ".......EE..",
                                          ".........EE",
                                      }));
    // The reverse is the same line.
    setColor(0);
    // Drawing in colour 0 erases the first line only if both directions round alike; one differing
    // pixel would stay lit and lower the count.
    line(20, 14, 10, 10);
    EXPECT_EQ(count(0), 640L * 200);
}

TEST_F(KitScreen, WildLinesDrawWhatFallsOnTheScreen) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        long lit;      // pixels the line leaves on the screen
        Point sample;  // one of them
    };
    // INT_MAX - INT_MIN does not fit a 32-bit int, so the slope needs wider arithmetic. In the
    // steep row the midpoint is y = -0.5; the visible rows lie past it, so x has already rounded
    // to 1.
    const Case cases[] = {
        {"horizontal, both ends far out", INT_MIN, 50, INT_MAX, 50, 640, {123, 50}},
        {"vertical, both ends far out", 300, INT_MAX, 300, INT_MIN, 200, {300, 0}},
        {"diagonal from far above-left", -1000000, -1000000, 1000, 1000, 200, {199, 199}},
        {"entirely off to the left", -5000, 0, -1, 199, 0, {0, 0}},
        {"extreme corners", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 200, {100, 100}},
        {"one end on screen, one far away", 320, 100, INT_MAX, 100, 320, {639, 100}},
        {"steep, mostly off screen", 0, INT_MIN, 1, INT_MAX, 200, {1, 199}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearDevice();
        setColor(15);
        line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(count(15), c.lit);
        // A row that lights nothing has only a placeholder sample.
        if (c.lit) {
            EXPECT_EQ(getPixel(c.sample.x, c.sample.y), 15);
        }
    }
}

TEST_F(KitScreen, AnXorLineDrawnTwiceRestoresTheScreen) {
    // The patterned background makes XOR meet both colours: 6 ^ 11 = 13 and 13 ^ 11 = 6, while 0 ^
    // 11 = 11 and 11 ^ 11 = 0.
    setFillStyle(interleaveFill, 6);
    bar(0, 0, 639, 199);
    auto before = pixels();
    setColor(11);
    setWriteMode(xorPut);
    const int lines[][4] = {{0, 0, 639, 199},
                            {5, 5, 5, 5},
                            {100, 20, 40, 180},
                            {INT_MIN, 7, INT_MAX, 9},
                            {-300, 250, 700, -40}};
    for (const auto& l : lines) {
        line(l[0], l[1], l[2], l[3]);
        // This guards the check below, which would also pass if the line drew nothing or hit its
        // pixels twice in one call.
        EXPECT_NE(pixels(), before);
        line(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(pixels(), before);
    }
    // A single pixel toggles: lit once, back after the second.
    clearDevice();
    line(9, 9, 9, 9);
    EXPECT_EQ(getPixel(9, 9), 11);
    line(9, 9, 9, 9);
    EXPECT_EQ(getPixel(9, 9), 0);
}

TEST_F(KitScreen, RectanglesAreTheSameWhicheverCornersAreGiven) {
    setColor(2);
    rectangle(3, 1, 8, 4);
    // The region starts at column 1, so the left side at x = 3 appears as the third character.
    const Rows box{
        "..222222",
        "..2....2",
        "..2....2",
        "..222222",
    };
    EXPECT_EQ(region(1, 1, 8, 4), box);
    clearDevice();
    rectangle(8, 4, 3, 1);
    EXPECT_EQ(region(1, 1, 8, 4), box);
}

TEST_F(KitScreen, XorOutlinesDrawEachPixelOnce) {
    setColor(5);
    setWriteMode(xorPut);
    rectangle(2, 2, 6, 5);
    // The box is 5 wide and 4 high: two rows of 5 and two sides of 2 make 14. A corner drawn twice
    // would cancel itself and lower the count.
    EXPECT_EQ(count(5), 14);
    clearDevice();
    rectangle(2, 2, 2, 2);  // degenerate: one pixel
    EXPECT_EQ(count(5), 1);
    clearDevice();
    // The first point is repeated to close the outline, so each corner is shared by two sides, the
    // starting one included.
    const Point triangle[] = {{10, 10}, {20, 10}, {15, 18}, {10, 10}};
    drawPoly(triangle);
    // In copy mode a repeated pixel stays lit, which makes this second drawing the reference for
    // the XOR one.
    setWriteMode(copyPut);
    auto xorDrawn = pixels();
    clearDevice();
    drawPoly(triangle);
    EXPECT_EQ(pixels(), xorDrawn);  // no vertex cancelled out
}

TEST_F(KitScreen, DrawPolyOfFewPointsAndOpenEnds) {
    setColor(7);
    drawPoly({});
    EXPECT_EQ(count(7), 0);
    const Point one[] = {{4, 4}};
    drawPoly(one);
    EXPECT_EQ(count(7), 1);
    clearDevice();
    // The last point is not joined back to the first: four pixels across and two more down, and
    // nothing else.
    const Point open[] = {{0, 0}, {3, 0}, {3, 2}};
    drawPoly(open);
    EXPECT_EQ(region(0, 0, 3, 2), (Rows{"7777", "...7", "...7"}));
}

TEST_F(KitScreen, BarFillsWithoutOutlineAndClips) {
    // Colour 15 is set only so that an outline, if one were drawn, would be counted below.
    setColor(15);
    setFillStyle(solidFill, 4);
    bar(6, 5, 2, 3);  // inverted corners
    EXPECT_EQ(region(1, 2, 7, 6), (Rows{
                                      ".......",
                                      ".44444.",
                                      ".44444.",
                                      ".44444.",
                                      ".......",
                                  }));
    EXPECT_EQ(count(15), 0);
    clearDevice();
    bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(count(4), 640L * 200);
    clearDevice();
    bar(0, 0, 639, 200);  // the show's one bar that reaches y = 200
    EXPECT_EQ(count(4), 640L * 200);
    // XOR of 4 onto the 4 already there would leave 0.
    setWriteMode(xorPut);  // fills ignore the write mode
    bar(0, 0, 9, 9);
    EXPECT_EQ(getPixel(0, 0), 4);
}

TEST_F(KitScreen, FillStylesAsTheyLookOnTheScreen) {
    struct Case {
        int style;
        Rows rows;  // the pattern's cells at the screen's origin
    };
    const Case cases[] = {
        {emptyFill, {"........", "........"}},
        {solidFill, {"33333333", "33333333"}},
        {lineFill, {"33333333", "33333333", "........", "........", "33333333"}},
        {ltSlashFill, {".......3", "......3.", ".....3.."}},
        {ltBkSlashFill, {"3.......", ".3......", "..3....."}},
        {hatchFill, {"33333333", "3...3...", "3...3...", "3...3...", "33333333"}},
        {xHatchFill, {"3......3", ".3....3.", "..3..3..", "...33...", "...33..."}},
        {interleaveFill, {"33..33..", "..33..33"}},
        {wideDotFill, {"3.......", "........", "....3...", "........"}},
        {closeDotFill, {"3...3...", "........", "..3...3.", "........"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        setFillStyle(c.style, 3);
        EXPECT_EQ(graphResult(), grOk);
        // There is no clearing between styles, so the bar must also write the unlit cells as 0:
        // lineFill comes right after solidFill and still needs its blank rows.
        bar(0, 0, 15, 15);
        EXPECT_EQ(region(0, 0, 7, int(c.rows.size()) - 1), c.rows);
    }
    // The slashes are three pixels wide.
    setFillStyle(slashFill, 3);
    bar(0, 0, 15, 15);
    // The band moves one column left per row and wraps at 8, so the second row lights columns 0, 1
    // and 7.
    EXPECT_EQ(region(0, 0, 7, 1), (Rows{"333.....", "33.....3"}));
}

TEST_F(KitScreen, PatternsAreAlignedToTheScreenNotToTheShape) {
    setFillStyle(closeDotFill, 9);
    bar(3, 5, 40, 30);
    bar(45, 2, 90, 33);
    // 48 is a multiple of 8, so x and x + 48 fall on the same pattern column. The bars start 42
    // columns and 3 rows apart, so a pattern anchored to the shape would not match.
    for (int y = 5; y <= 30; ++y)
        for (int x = 3; x <= 40; ++x)
            ASSERT_EQ(getPixel(x, y), getPixel(x + 48, y)) << x << "," << y;
    setFillStyle(hatchFill, 9);
    bar(100, 100, 120, 120);
    EXPECT_EQ(getPixel(104, 103), 9);  // the column x % 8 == 0 or 4 is lit
    EXPECT_EQ(getPixel(105, 103), 0);
}

TEST_F(KitScreen, UnknownFillStylesAndWriteModesAreRefused) {
    setFillStyle(hatchFill, 5);
    // userFill is a named style, yet setFillStyle refuses it just like the numbers out of range.
    const int bad[] = {-1, userFill, 13, INT_MAX};
    for (int style : bad) {
        setFillStyle(style, 7);
        EXPECT_EQ(graphResult(), grError);
        EXPECT_EQ(getFillSettings().pattern, hatchFill);
        // A refused call changes neither half of the setting; the 7 passed with the bad style must
        // not slip in.
        EXPECT_EQ(getFillSettings().color, 5);
    }
    setWriteMode(xorPut);
    setWriteMode(orPut);
    EXPECT_EQ(graphResult(), grError);
    setColor(1);
    // Two XOR drawings of one pixel cancel. Had the refused orPut replaced the mode, or reset it
    // to copying, the pixel would stay at 1.
    line(0, 0, 0, 0);
    line(0, 0, 0, 0);
    EXPECT_EQ(getPixel(0, 0), 0);  // still XOR
}

TEST_F(KitScreen, ClearDeviceBlanksAndHomes) {
    setFillStyle(solidFill, 12);
    bar(0, 0, 639, 199);
    // The position is moved off the origin first, so the zeros read after clearing come from
    // clearDevice() and not from the mode's start.
    moveTo(50, 60);
    EXPECT_EQ(getX(), 50);
    EXPECT_EQ(getY(), 60);
    clearDevice();
    EXPECT_EQ(count(0), 640L * 200);
    EXPECT_EQ(getX(), 0);
    EXPECT_EQ(getY(), 0);
}

}  // namespace
