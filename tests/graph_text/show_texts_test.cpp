// The texts of the show as it runs: each inside the rectangle that later erases it, and
// clear of the texts on the screen with it; and the few texts drawn into pictures, in place.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/graph/graph_testing.h"
#include "platform/speaker/speaker_testing.h"
#include "scripted_host.h"
#include "talven/shell/shell.h"
#include "talven/show/show.h"
#include "tests/graph_text/text_fixture.h"

namespace {

using namespace graph;
using texttest::Pixels;
using texttest::TextScreen;

using detail::CharScale;
using texttest::Rect;
using texttest::Style;
using texttest::touch;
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
    const Label labels[] = {{110, 28, "Calculus"}, {94, 38, "Trigonometry"},
                            {110, 48, "Geometry"}, {116, 58, "Algebra"},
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

// A text as the show drew it: the kit's text state at the call, its place and its string,
// and how many erases came before it.
struct ShownText {
    TextSettings settings;
    CharScale userSize;
    int x, y;
    std::string text;
    std::size_t erasesBefore;
};

// Every text and erase of the show, in order.
struct ShowWalkRecord final : public EraseObserver {
    std::vector<ShownText> texts;
    std::vector<Rect> erases;
    void erased(int x1, int y1, int x2, int y2) override { erases.push_back({x1, y1, x2, y2}); }
};

// The whole show run in-process. The early-exit dialog is opened and refused once, on the
// key that stops the orbit, where no text is under it; the screen going back to text mode at
// the end takes what is still up.
ShowWalkRecord walkTheShow() {
    ShowWalkRecord record;
    auto host = std::make_unique<testsupport::ScriptedHost>();
    for (int i = 0; i < 6; ++i) host->keyAt(0);
    for (const std::uint8_t code : {std::uint8_t(platform::key::esc), std::uint8_t('n')})
        host->keyAt(0, code);
    for (int i = 0; i < 40; ++i) host->keyAt(0);
    host->onTextDrawn = [&](int x, int y, std::string_view text) {
        record.texts.push_back({getTextSettings(), detail::kit().userSize, x, y,
                                std::string(text), record.erases.size()});
    };
    host->onCloseGraphics = [&] { record.erased(0, 0, getMaxX(), getMaxY()); };
    platform::setHost(std::move(host));
    platform::keyQueue().clear();
    resetKit();
    setAdapter(vga);
    console::start(platform::textmode::c80);
    speaker::reset();
    talven::state = {};
    setEraseObserver(&record);
    int code = -1;
    try {
        talven::runShow();
    } catch (const platform::ProgramExit& e) {
        code = e.code;
    }
    setEraseObserver(nullptr);
    EXPECT_EQ(code, 0) << "the show did not run to its end";
    resetKit();
    platform::keyQueue().clear();
    platform::setHost(nullptr);
    return record;
}

std::string describe(const ShownText& t) {
    const auto& u = t.userSize;
    std::string s = "\"" + t.text + "\" at (" + std::to_string(t.x) + "," + std::to_string(t.y) +
                    ") in font " + std::to_string(t.settings.font) + " size " +
                    std::to_string(t.settings.charSize);
    if (t.settings.charSize == 0)
        s += " " + std::to_string(u.multX) + "/" + std::to_string(u.divX) + " " +
             std::to_string(u.multY) + "/" + std::to_string(u.divY);
    return s;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" +
           std::to_string(r.x2) + "," + std::to_string(r.y2) + ")";
}

bool contains(const Rect& r, int x, int y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

bool intersects(const Rect& r, const Pixels& p) {
    return p.left() <= r.x2 && p.right() >= r.x1 && p.top() <= r.y2 && p.bottom() >= r.y1;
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

// Each text of the walk with its ink, and the erase that removes it: the first later erase
// that covers its origin or reaches its ink (none: the number of erases).
struct WalkedText {
    const ShownText* shown;
    Pixels ink;
    std::size_t erasedBy;
};

class ShowWalk : public TextScreen {
protected:
    static void SetUpTestSuite() { record = std::make_unique<ShowWalkRecord>(walkTheShow()); }
    static void TearDownTestSuite() { record.reset(); }

    // The walk's texts, drawn again one by one on the test's screen for their ink.
    static std::vector<WalkedText> texts() {
        std::vector<WalkedText> walked;
        const std::vector<Rect>& erases = record->erases;
        for (const ShownText& shown : record->texts) {
            setTextStyle(shown.settings.font, shown.settings.direction, shown.settings.charSize);
            setUserCharSize(shown.userSize.multX, shown.userSize.divX, shown.userSize.multY,
                            shown.userSize.divY);
            WalkedText w{&shown, drawn(shown.x, shown.y, shown.text), shown.erasesBefore};
            auto removes = [&](const Rect& r) {
                return contains(r, shown.x, shown.y) || (!w.ink.empty() && intersects(r, w.ink));
            };
            while (w.erasedBy < erases.size() && !removes(erases[w.erasedBy])) ++w.erasedBy;
            walked.push_back(std::move(w));
        }
        return walked;
    }

    static inline std::unique_ptr<ShowWalkRecord> record;
};

TEST_F(ShowWalk, TheWalkGoesThroughTheWholeShowAndTheDialog) {
    ASSERT_FALSE(record->texts.empty());
    const bool dialogShown =
        std::any_of(record->texts.begin(), record->texts.end(),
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
