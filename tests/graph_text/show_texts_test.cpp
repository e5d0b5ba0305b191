// The texts of the show as it runs: each inside the rectangle that later erases it, and
// clear of the texts on the screen with it; and the few texts drawn into pictures, in place.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/graph_text/show_walk.h"

namespace {

using namespace graph;
using texttest::Pixels;
using texttest::TextScreen;

using texttest::describe;
using texttest::Rect;
using texttest::ShownText;
using texttest::ShowWalk;
using texttest::ShowWalkRecord;
using texttest::Style;
using texttest::touch;
using texttest::WalkedText;
using texttest::where;
using namespace texttest::styles;

constexpr Style rights{smallFont, 0, 3, 2, 17, 16};
constexpr const char* rightsNotice = "Published  C  1992 by Vostrel.  All rights reserved.";

// The staircase labels sit on their stairs, in the gap that each stair's lower boundary
// leaves under its label, clear of every line of the staircase.
TEST_F(TextScreen, StaircaseLabelsStayClearOfTheStairs) {
    const Point outline[] = {{100, 30}, {190, 30}, {190, 40}, {210, 40}, {210, 50}, {230, 50},
                             {230, 60}, {250, 60}, {250, 70}, {270, 70}, {270, 80}, {20, 80},
                             {20, 70},  {40, 70},  {40, 60},  {60, 60},  {60, 50},  {80, 50},
                             {80, 40},  {100, 40}, {100, 30}};
    const int pieces[][4] = {{100, 40, 106, 40}, {180, 40, 190, 40}, {80, 50, 90, 50},
                             {200, 50, 210, 50}, {60, 60, 102, 60},  {184, 60, 230, 60},
                             {40, 70, 108, 70},  {180, 70, 250, 70}};
    struct Label {
        int x, y;
        const char* text;
    };
    const Label labels[] = {{110, 28, "Calculus"},
                            {94, 38, "Trigonometry"},
                            {110, 48, "Geometry"},
                            {116, 58, "Algebra"},
                            {72, 67, "General Mathematics"}};
    clearDevice();
    setColor(15);
    drawPoly(outline);
    for (auto& p : pieces) line(p[0], p[1], p[2], p[3]);
    const Pixels stairs = texttest::litPixels();
    body.use();
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text);
        const Pixels p = drawn(l.x, l.y, l.text);
        EXPECT_FALSE(touch(p, stairs)) << where(p);
    }
}

// The rights notice's lone "C" is circled: the circle at (198,192) of radius 12 goes round
// it, clear of it and of the words on either side.
TEST_F(TextScreen, TheRightsNoticesCSitsInItsCircle) {
    rights.use();
    const std::string notice = rightsNotice;
    const std::size_t c = notice.find("  C  ") + 2;
    const Pixels letter = tail(100, 186, notice.substr(0, c + 1), 1);
    ASSERT_FALSE(letter.empty());
    for (auto [x, y] : letter.lit) {
        const int dx = x - 198, dy = y - 192;
        EXPECT_LT(dx * dx + dy * dy, 11 * 11) << x << "," << y;
    }
    EXPECT_NEAR((letter.left() + letter.right()) / 2.0, 198, 1.5) << where(letter);
    const Pixels text = drawn(100, 186, notice);
    clearDevice();
    setColor(15);
    circle(198, 192, 12);
    const Pixels ring = texttest::litPixels();
    EXPECT_FALSE(touch(text, ring)) << where(text);
}

// The face: the nose (code 168) between the eyes and above the mouth, and the question
// mark above the head, below the top of the rectangle that later erases it.
TEST_F(TextScreen, TheFacesCharactersFitTheFace) {
    headline.use();
    const Pixels nose = drawn(96, 49, "\xa8");
    ASSERT_FALSE(nose.empty());
    EXPECT_GT(nose.left(), 90) << where(nose);    // right of the left eye (70..90)
    EXPECT_LT(nose.right(), 110) << where(nose);  // left of the right eye (110..130)
    EXPECT_LT(nose.bottom(), 74) << where(nose);  // above the mouth
    EXPECT_GT(nose.top(), 42) << where(nose);     // below the eyes' tops
    const Pixels mark = drawn(96, 4, "?");
    EXPECT_GE(mark.top(), 8) << where(mark);
    EXPECT_LT(mark.bottom(), 28) << where(mark);  // above the head
}

bool inside(const Pixels& p, const Rect& r) {
    return p.left() >= r.x1 && p.right() <= r.x2 && p.top() >= r.y1 && p.bottom() <= r.y2;
}

// What the walk takes for erases: the rectangles painted over whole, as asked, and no
// drawing that leaves some of what was there.
TEST_F(TextScreen, TheEraseObserverHearsEachRectanglePaintedOverWhole) {
    ShowWalkRecord heard;
    setEraseObserver(&heard);
    bar(30, 20, 10, 5);
    clearDevice();
    std::vector<std::uint8_t> image(imageSize(0, 0, 7, 3));
    getImage(0, 0, 7, 3, image);
    putImage(-2, 190, image, copyPut);
    putImage(5, 5, image, xorPut);
    rectangle(1, 1, 50, 50);
    outTextXY(10, 10, "text");
    setEraseObserver(nullptr);
    bar(0, 0, 5, 5);
    const std::vector<Rect> expected{{10, 5, 30, 20}, {0, 0, 639, 199}, {-2, 190, 5, 193}};
    ASSERT_EQ(heard.erases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(describe(heard.erases[i]), describe(expected[i])) << "erase " << i;
}

TEST_F(ShowWalk, TheWalkGoesThroughTheWholeShowAndTheDialog) {
    ASSERT_FALSE(record->texts.empty());
    const bool dialogShown = std::any_of(
        record->texts.begin(), record->texts.end(),
        [](const ShownText& t) { return t.text == "If you REALLY want to exit early,"; });
    EXPECT_TRUE(dialogShown);
}

TEST_F(ShowWalk, EveryTextIsInsideTheRectangleThatErasesIt) {
    for (const WalkedText& w : texts()) {
        SCOPED_TRACE(describe(*w.shown));
        ASSERT_FALSE(w.ink.empty());
        ASSERT_LT(w.erasedBy, record->erases.size()) << "never erased; ink " << where(w.ink);
        const Rect& erase = record->erases[w.erasedBy];
        EXPECT_TRUE(inside(w.ink, erase))
            << "ink " << where(w.ink) << " is only partly covered by the erase " << describe(erase);
    }
}

// A text drawn before another's erase is on the screen with it.
TEST_F(ShowWalk, TextsOnTheScreenTogetherDoNotTouch) {
    const std::vector<WalkedText> walked = texts();
    for (std::size_t i = 0; i < walked.size(); ++i)
        for (std::size_t j = i + 1;
             j < walked.size() && walked[j].shown->erasesBefore <= walked[i].erasedBy; ++j)
            EXPECT_FALSE(touch(walked[i].ink, walked[j].ink))
                << describe(*walked[i].shown) << " " << where(walked[i].ink) << " and "
                << describe(*walked[j].shown) << " " << where(walked[j].ink);
}

}  // namespace
