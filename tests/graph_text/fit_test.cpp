// The fit of our fonts to the show's layouts, checked on the pixels the kit draws: the
// slides' coordinates were laid out for other fonts, so our fonts' heights, advances and
// size table must put every text where its slide expects it.
#include <set>
#include <string>

#include "tests/graph_text/text_fixture.h"

namespace {

using namespace graph;
using texttest::Pixels;
using texttest::TextScreen;

using texttest::Rect;
using texttest::Style;
using texttest::where;
using namespace texttest::styles;

// The emphasis strokes that turn a full stop into an exclamation mark: two upright strokes
// at x and x + 1; the dot must cover exactly those two columns and start within 2 pixels
// below the strokes.
struct FullStop {
    const char* text;
    int x, y;
    int strokeX, strokeTop, strokeBottom;
};

const FullStop fullStops[] = {
    {"Make sure you ASK QUESTIONS.", 302, 9, 543, 13, 17},
    {"question.", 302, 18, 370, 22, 26},
    {"MATHEMATICS IS IMPORTANT.", 292, 49, 502, 53, 57},
};

TEST_F(TextScreen, FullStopsLieUnderTheirEmphasisStrokes) {
    body.use();
    for (const auto& f : fullStops) {
        SCOPED_TRACE(f.text);
        const Pixels dot = tail(f.x, f.y, f.text, 1);
        ASSERT_FALSE(dot.empty());
        EXPECT_EQ(dot.columns(), (std::set<int>{f.strokeX, f.strokeX + 1})) << where(dot);
        EXPECT_GT(dot.top(), f.strokeBottom) << where(dot);
        EXPECT_LE(dot.top(), f.strokeBottom + 2) << where(dot);
    }
}

// Each emphasis stroke stands clear of the letters before its full stop and of the next
// line of its slide; the underline clear of the line below.
TEST_F(TextScreen, EmphasisStrokesStayClearOfTheirNeighbours) {
    struct Case {
        const char* text;
        int x, y;
        std::size_t spared;  // the characters the strokes belong to, left out
        Rect strokes;        // drawn as two one-pixel lines side by side, or one underline
        bool underline;
        const char* next;
        int nextY;
    };
    const Case cases[] = {
        {"Make sure you ASK QUESTIONS.",
         302,
         9,
         1,
         {543, 13, 543, 17},
         false,
         "Math is not always something which",
         27},
        {"question.",
         302,
         18,
         1,
         {370, 22, 370, 26},
         false,
         "If someone is unwilling to help you,",
         36},
        {"MATHEMATICS IS IMPORTANT.", 292, 49, 1, {502, 53, 502, 57}, false, nullptr, 0},
        {"Money itself is ALL numbers.",
         262,
         9,
         13,
         {394, 22, 422, 22},
         true,
         "Let's say that you order a laser printer",
         20},
    };
    body.use();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const Pixels before = drawn(c.x, c.y, text.substr(0, text.size() - c.spared));
        clearDevice();
        setColor(15);
        line(c.strokes.x1, c.strokes.y1, c.strokes.x2, c.strokes.y2);
        if (!c.underline) line(c.strokes.x1 + 1, c.strokes.y1, c.strokes.x2 + 1, c.strokes.y2);
        const Pixels strokes = texttest::litPixels();
        EXPECT_FALSE(texttest::touch(before, strokes)) << where(before);
        if (c.next) {
            const Pixels next = drawn(c.x, c.nextY, c.next);
            EXPECT_FALSE(texttest::touch(next, strokes)) << where(next);
        }
    }
}

TEST_F(TextScreen, TheUnderlineRunsUnderAll) {
    body.use();
    const Pixels all = tail(262, 9, "Money itself is ALL", 3);
    EXPECT_EQ(all.left(), 396) << where(all);  // the underline starts 2 pixels left of it
    EXPECT_EQ(all.right(), 422) << where(all);
    // Just above the underline at y = 22.
    EXPECT_LT(all.bottom(), 22) << where(all);
    EXPECT_GE(all.bottom(), 20) << where(all);
}

// Where single texts may lie: each inside its rectangle.
struct Limit {
    const char* what;
    Style style;
    int x, y;
    const char* text;
    Rect inside;
};

constexpr int any = -1;  // no limit on that side

const Limit limits[] = {
    {"laser printer line",
     body,
     262,
     20,
     "Let's say that you order a laser printer",
     {any, any, 632, any}},
    {"press box, second line", keyBox, 15, 190, "Key, or", {any, any, 78, 197}},
    {"press box, first line", keyBox, 15, 182, "Press", {any, any, 78, 189}},
    {"quit box, first line", keyBox, 564, 182, "ESC To", {any, any, 627, 189}},
    {"dialog, first line",
     dialog,
     156,
     68,
     "What???  You have not finished yet.",
     {any, any, 492, any}},
    {"dialog, last line",
     dialog,
     156,
     113,
     "Be sure to finish up another time!",
     {any, any, any, 134}},
    {"headline", headline, 195, 42, "MATH IS HARD, RIGHT !?", {194, 40, 450, 65}},
    {"headline", headline, 200, 38, "the following :", {199, 20, 350, 65}},
    {"headline", headline, 302, 60, "One Last Thing...", {300, 60, 470, 90}},
    {"the face's question mark, erased from y = 8", headline, 96, 4, "?", {any, 8, any, any}},
    {"headline",
     headline,
     84,
     16,
     "These are mathematically intensive operations !",
     {any, any, 599, any}},
    {"sans serif slide", sansSlide, 42, 18, "Well...", {40, 18, 633, 70}},
    {"sans serif slide",
     sansSlide,
     42,
     18,
     "Yea... but you can program a computer to do NORMAL",
     {any, any, 632, any}},
    {"triplex slide",
     triplexSmall,
     116,
     50,
     "It is logical, and it makes sense; but you",
     {any, any, 549, any}},
};

bool within(const Pixels& p, Rect r) {
    return (r.x1 == any || p.left() >= r.x1) && (r.y1 == any || p.top() >= r.y1) &&
           (r.x2 == any || p.right() <= r.x2) && (r.y2 == any || p.bottom() <= r.y2);
}

TEST_F(TextScreen, TextsKeepToTheirLimits) {
    for (const auto& l : limits) {
        SCOPED_TRACE(std::string(l.what) + ": " + l.text);
        l.style.use();
        const Pixels p = drawn(l.x, l.y, l.text);
        ASSERT_FALSE(p.empty());
        EXPECT_TRUE(within(p, l.inside)) << where(p);
    }
}

TEST_F(TextScreen, CapitalsAreShortEnoughForTheirLineSpacing) {
    struct Case {
        Style style;
        int maxHeight;
    };
    const Case cases[] = {{body, 10}, {headline, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style.font);
        c.style.use();
        const Pixels p = drawn(10, 50, "ABCDEFGHIJKLMNOPRSTUVWXYZ");
        EXPECT_LE(p.bottom() - p.top() + 1, c.maxHeight) << where(p);
    }
}

TEST_F(TextScreen, BitmapFontCellsAreEightPixels) {
    bitmap.use();
    EXPECT_EQ(textWidth("Let's say you wish to print"), 27 * 8);
    EXPECT_EQ(textHeight("Let's say you wish to print"), 8);
    const Pixels p = drawn(382, 9, "Computer system's programming");
    EXPECT_GE(p.left(), 382);
    EXPECT_LT(p.right(), 382 + 29 * 8);
    EXPECT_GE(p.top(), 9);
    EXPECT_LT(p.bottom(), 9 + 8);
}

}  // namespace
