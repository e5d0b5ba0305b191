// Every text of the show inside the rectangle that erases it (or the area it is written
// in), and clear of the other lines of its slide.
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

using texttest::Rect;
using texttest::Style;
using texttest::touch;
using texttest::where;
using namespace texttest::styles;

constexpr Style triplexWide{triplexFont, 0, 3, 4, 3, 4};
constexpr Style closing{triplexFont, 0, 3, 4, 2, 4};
constexpr Style why{smallFont, 0, 19, 10, 3, 2};
constexpr Style maker{smallFont, 0, 9, 4, 3, 2};
constexpr Style address{smallFont, 0, 8, 4, 3, 4};
constexpr Style rights{smallFont, 0, 3, 2, 17, 16};

constexpr const char* rightsNotice = "Published  C  1992 by Vostrel.  All rights reserved.";

// Where a slide's texts must stay: its erase rectangle, or the area it is written in.
constexpr Rect wholeScreen{0, 0, 639, 199};
constexpr Rect pressBox{11, 181, 79, 198};  // inside the frame
constexpr Rect quitBox{560, 181, 628, 198};
constexpr Rect exitDialog{146, 66, 493, 135};
constexpr Rect creditsTop{0, 0, 639, 29};  // above the animation box
constexpr Rect belowAnimation{0, 171, 639, 199};
constexpr Rect screenArea{352, 5, 631, 97};  // the computer picture's screen, inside its frame

struct ShowText {
    const char* slide;  // texts of one slide must not touch each other
    Style style;
    int x, y;
    const char* text;
    Rect inside;
};

const ShowText showTexts[] = {
    // Title and furniture.
    {"title", title, 100, 30, "Lumenta", wholeScreen},
    {"title", title, 170, 65, "Need", wholeScreen},
    {"title", title, 200, 110, "MATH ???", wholeScreen},
    {"title", title, 540, 12, "+", wholeScreen},
    {"press box", keyBox, 15, 182, "Press", pressBox},
    {"press box", keyBox, 15, 190, "Key, or", pressBox},
    {"quit box", keyBox, 564, 182, "ESC To", quitBox},
    {"quit box", keyBox, 564, 190, "Quit", quitBox},
    // The early-exit dialog.
    {"dialog", dialog, 156, 68, "What???  You have not finished yet.", exitDialog},
    {"dialog", dialog, 156, 83, "If you REALLY want to exit early,", exitDialog},
    {"dialog", dialog, 266, 98, "Press  Y. ", exitDialog},
    {"dialog", dialog, 156, 113, "Be sure to finish up another time!", exitDialog},
    // Credits.
    {"credits", body, 80, 10, "Produced by:", creditsTop},
    {"credits", maker, 194, 8, "Vostrel", creditsTop},
    // The wording of the address and the rights notice is the show's own choice.
    {"credits", address, 194, 22, "Post Box 1187, 4410 Fenwick Falls", creditsTop},
    {"credits", rights, 100, 186, rightsNotice, belowAnimation},
    // Opening slides.
    {"math is hard", headline, 195, 42, "MATH IS HARD, RIGHT !?", {194, 40, 450, 65}},
    {"what", headline, 260, 42, "WHAT ???", {258, 40, 354, 65}},
    {"not hard", triplexSmall, 140, 4, "Math is not hard.  Anyone can do it", {115, 3, 550, 88}},
    {"not hard", triplexWide, 230, 16, "INCLUDING YOU!", {115, 3, 550, 88}},
    {"not hard", triplexSmall, 116, 50, "It is logical, and it makes sense; but you",
     {115, 3, 550, 88}},
    {"why bother", why, 18, 20, "Now, just why should we bother to try to understand MATH?",
     {17, 19, 630, 90}},
    {"why bother", why, 18, 44, "Because MATHEMATICS is a POWERFUL tool!  It is also your",
     {17, 19, 630, 90}},
    {"take a look", headline, 200, 22, "Take a look at", {199, 20, 350, 65}},
    {"take a look", headline, 200, 38, "the following :", {199, 20, 350, 65}},
    {"intensive", headline, 84, 16, "These are mathematically intensive operations !",
     {82, 15, 600, 72}},
    {"intensive", headline, 84, 32, "You need a good, solid understanding of", {82, 15, 600, 72}},
    {"yea", sansSlide, 42, 18, "Yea... but you can program a computer to do NORMAL",
     {40, 9, 633, 69}},
    {"well", sansSlide, 42, 18, "Well...", {40, 18, 633, 70}},
    {"well", sansSlide, 82, 40, "you probably guessed it already...", {40, 18, 633, 70}},
    // Programming section, in the screen area.
    {"programming", bitmap, 382, 9, "Computer system's programming", screenArea},
    {"programming", bitmap, 382, 50, "Let's say you wish to print", screenArea},
    {"boring", bitmap, 382, 9, "This is a boring task to use", screenArea},
    {"boring", bitmap, 382, 26, "10 PRINT \"HAPPY BIRTHDAY TIM!\"", screenArea},
    {"boring", bitmap, 382, 35, "20 PRINT \"HAPPY BIRTHDAY TIM!\"", screenArea},
    {"boring", bitmap, 382, 44, "      etc., etc.", screenArea},
    {"boring", bitmap, 382, 66, "Instead you would need to use", screenArea},
    {"boring", bitmap, 382, 84, "VARIABLE!", screenArea},
    {"statements", bitmap, 382, 9, "The computer instruction state-", screenArea},
    {"statements", bitmap, 382, 18, "ments :", screenArea},
    {"statements", bitmap, 382, 32, "10 FOR I = 1 TO 25", screenArea},
    {"statements", bitmap, 382, 41, "20  PRINT \"HAPPY BIRTHDAY TIM!\"", screenArea},
    {"statements", bitmap, 382, 50, "30 NEXT I", screenArea},
    {"statements", bitmap, 382, 66, "using the variable \"I\" would", screenArea},
    // Money section.
    {"money?", headline, 392, 9, "What about", {380, 3, 633, 99}},
    {"money?", headline, 392, 28, "MONEY?", {380, 3, 633, 99}},
    {"all numbers", body, 262, 9, "Money itself is ALL numbers.", {261, 8, 633, 99}},
    {"all numbers", body, 262, 20, "Let's say that you order a laser printer", {261, 8, 633, 99}},
    {"all numbers", body, 262, 42, "costs $1065.", {261, 8, 633, 99}},
    {"all numbers", body, 262, 60, "If you put the order on one credit card,", {261, 8, 633, 99}},
    {"all numbers", body, 262, 71, "you are charged 8.5% interest starting", {261, 8, 633, 99}},
    {"all numbers", body, 262, 82, "immediately.", {261, 8, 633, 99}},
    {"other card", body, 262, 9, "The other credit card charges interest at", {261, 8, 633, 99}},
    {"other card", body, 262, 20, "a rate of 16.5% starting after 30 days.", {261, 8, 633, 99}},
    {"other card", body, 262, 38, "You only can afford $600 each month so it", {261, 8, 633, 99}},
    {"other card", body, 262, 71, "card to use?", {261, 8, 633, 99}},
    {"this case", body, 262, 9, "In this case, your total payments on the", {261, 8, 633, 99}},
    {"this case", body, 262, 20, "8.5% card are $1075.89.", {261, 8, 633, 99}},
    {"this case", body, 262, 38, "On the 16.5% card, total payments are", {261, 8, 633, 99}},
    {"this case", body, 262, 49, "$1071.39.", {261, 8, 633, 99}},
    {"this case", body, 262, 67, "This may not look like much here, but", {261, 8, 633, 99}},
    {"the point", body, 262, 9, "The point is that you must know what", {20, 8, 633, 99}},
    {"the point", body, 292, 49, "MATHEMATICS IS IMPORTANT.", {20, 8, 633, 99}},
    // Learning section.
    {"o.k.", headline, 298, 9, "O.K.", {20, 8, 633, 99}},
    {"o.k.", headline, 182, 29, "So just how can we LEARN", {20, 8, 633, 99}},
    {"o.k.", headline, 250, 52, "MATHEMATICS?", {20, 8, 633, 99}},
    {"process", body, 302, 9, "The process is not hard although", {20, 8, 633, 99}},
    {"process", body, 302, 49, "Simply start at the first level", {20, 8, 633, 99}},
    {"one last thing", headline, 302, 60, "One Last Thing...", {300, 60, 470, 90}},
    {"ask questions", body, 302, 9, "Make sure you ASK QUESTIONS.", {300, 8, 633, 99}},
    {"ask questions", body, 302, 27, "Math is not always something which", {300, 8, 633, 99}},
    {"no bad question", body, 302, 9, "There is NO SUCH THING as a bad", {20, 8, 633, 99}},
    {"no bad question", body, 302, 18, "question.", {20, 8, 633, 99}},
    {"no bad question", body, 302, 36, "If someone is unwilling to help you,", {20, 8, 633, 99}},
    {"you can win", closing, 130, 6, "You CAN win with mathematics!", {20, 8, 633, 99}},
    {"you can win", closing, 92, 22, "It takes only patience, persistence, and",
     {20, 8, 633, 99}},
    {"you can win", closing, 194, 62, "BELIEVE IN YOURSELF!", {20, 8, 633, 99}},
    // The lines whose wording is the show's own.
    {"not hard", triplexSmall, 116, 62, "have to put out enough effort to try to", {115, 3, 550, 88}},
    {"not hard", triplexSmall, 116, 74, "understand it.", {115, 3, 550, 88}},
    {"why bother", why, 18, 66, "servant and your key to the future!", {17, 19, 630, 90}},
    {"intensive", headline, 84, 48, "trigonometry to make these designs look real !",
     {82, 15, 600, 72}},
    {"yea", sansSlide, 122, 40, "things without mathematics, can't you?", {40, 9, 633, 69}},
    {"programming", bitmap, 382, 18, "is a logical operation, but", screenArea},
    {"programming", bitmap, 382, 27, "an understanding of algebra", screenArea},
    {"programming", bitmap, 382, 36, "is needed!", screenArea},
    {"programming", bitmap, 382, 59, "a birthday message enough times", screenArea},
    {"programming", bitmap, 382, 68, "to a friend named Tim to fill", screenArea},
    {"programming", bitmap, 382, 77, "the computer's screen.", screenArea},
    {"boring", bitmap, 382, 57, "until the screen is full.", screenArea},
    {"boring", bitmap, 382, 75, "the algebraic concept of a", screenArea},
    {"statements", bitmap, 382, 75, "make the task much simpler,", screenArea},
    {"statements", bitmap, 382, 84, "saving a whole lot of time!", screenArea},
    {"all numbers", body, 262, 31, "for your favorite computer.  The printer", {261, 8, 633, 99}},
    {"other card", body, 262, 49, "will take two months to pay for the", {261, 8, 633, 99}},
    {"other card", body, 262, 60, "laser printer.  How do you know which", {261, 8, 633, 99}},
    {"this case", body, 262, 78, "add it up over many, many purchases!", {261, 8, 633, 99}},
    {"the point", body, 262, 20, "you are doing, especially if you ever", {20, 8, 633, 99}},
    {"the point", body, 262, 31, "hope to increase your wealth.", {20, 8, 633, 99}},
    {"process", body, 302, 20, "it will take some effort on your", {20, 8, 633, 99}},
    {"process", body, 302, 31, "part.", {20, 8, 633, 99}},
    {"process", body, 302, 60, "and work your way up.  Everything", {20, 8, 633, 99}},
    {"process", body, 302, 71, "in mathematics builds on what you", {20, 8, 633, 99}},
    {"process", body, 302, 82, "have already learned.", {20, 8, 633, 99}},
    // The staircase stays up with the process slide; the face with the two after it.
    {"process", body, 110, 28, "Calculus", {20, 8, 633, 99}},
    {"process", body, 94, 38, "Trigonometry", {20, 8, 633, 99}},
    {"process", body, 110, 48, "Geometry", {20, 8, 633, 99}},
    {"process", body, 116, 58, "Algebra", {20, 8, 633, 99}},
    {"process", body, 72, 67, "General Mathematics", {20, 8, 633, 99}},
    {"ask questions", headline, 96, 49, "\xa8", {20, 8, 633, 99}},
    {"ask questions", headline, 96, 4, "?", {20, 8, 633, 99}},
    {"ask questions", body, 302, 38, "can be learned without the help of", {300, 8, 633, 99}},
    {"ask questions", body, 302, 49, "others who have already learned it.", {300, 8, 633, 99}},
    {"no bad question", body, 302, 47, "then ASK SOME OTHER knowledgeable", {20, 8, 633, 99}},
    {"no bad question", body, 302, 58, "person; it may just be that the first", {20, 8, 633, 99}},
    {"no bad question", body, 302, 69, "person did not know the answer either.", {20, 8, 633, 99}},
    {"you can win", closing, 182, 38, " confidence.  Above all,", {20, 8, 633, 99}},
};

TEST_F(TextScreen, EveryTextOfTheShowStaysInsideItsArea) {
    for (const auto& t : showTexts) {
        SCOPED_TRACE(std::string(t.slide) + ": " + t.text);
        t.style.use();
        const Pixels p = drawn(t.x, t.y, t.text);
        ASSERT_FALSE(p.empty());
        EXPECT_GE(p.left(), t.inside.x1) << where(p);
        EXPECT_GE(p.top(), t.inside.y1) << where(p);
        EXPECT_LE(p.right(), t.inside.x2) << where(p);
        EXPECT_LE(p.bottom(), t.inside.y2) << where(p);
    }
}

TEST_F(TextScreen, TheTextsOfASlideDoNotTouch) {
    const std::size_t n = std::size(showTexts);
    std::vector<Pixels> drawnTexts;
    for (const auto& t : showTexts) {
        t.style.use();
        drawnTexts.push_back(drawn(t.x, t.y, t.text));
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            if (std::string(showTexts[i].slide) != showTexts[j].slide) continue;
            SCOPED_TRACE(std::string(showTexts[i].text) + " / " + showTexts[j].text);
            EXPECT_FALSE(touch(drawnTexts[i], drawnTexts[j]))
                << where(drawnTexts[i]) << " and " << where(drawnTexts[j]);
        }
}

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

// Every text the show draws, at its place and in its style: the whole show run in-process,
// the early-exit dialog opened and refused once on the way.
struct DrawnText {
    Style style;
    int x, y;
    std::string text;
};

std::vector<DrawnText> textsOfTheShow() {
    std::vector<DrawnText> drawn;
    auto host = std::make_unique<testsupport::ScriptedHost>();
    for (const std::uint8_t code : {std::uint8_t(platform::key::esc), std::uint8_t('n')})
        host->keyAt(0, code);
    for (int i = 0; i < 40; ++i) host->keyAt(0);
    host->onTextDrawn = [&](int x, int y, std::string_view text) {
        const graph::TextSettings t = graph::getTextSettings();
        const auto& user = graph::detail::kit().userSize;
        Style style{t.font, t.charSize};
        if (t.charSize == 0) style = {t.font, 0, user.multX, user.divX, user.multY, user.divY};
        drawn.push_back({style, x, y, std::string(text)});
    };
    platform::setHost(std::move(host));
    platform::keyQueue().clear();
    graph::resetKit();
    graph::setAdapter(graph::vga);
    console::start(platform::textmode::c80);
    speaker::reset();
    talven::state = {};
    int code = -1;
    try {
        talven::runShow();
    } catch (const platform::ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0) << "the show did not run to its end";
    graph::resetKit();
    platform::keyQueue().clear();
    platform::setHost(nullptr);
    return drawn;
}

bool sameStyle(const Style& a, const Style& b) {
    return a.font == b.font && a.charSize == b.charSize &&
           (a.charSize != 0 || (a.multX == b.multX && a.divX == b.divX && a.multY == b.multY &&
                                a.divY == b.divY));
}

std::string describe(const Style& s, int x, int y, std::string_view text) {
    return "\"" + std::string(text) + "\" at (" + std::to_string(x) + "," + std::to_string(y) +
           ") in font " + std::to_string(s.font) + " size " + std::to_string(s.charSize) + " " +
           std::to_string(s.multX) + "/" + std::to_string(s.divX) + " " + std::to_string(s.multY) +
           "/" + std::to_string(s.divY);
}

// The table above is what the show draws: a slide that changes a text, its place or its
// style fails here until the table follows it.
TEST(ShowTexts, TheTableHoldsEveryTextTheShowDraws) {
    const std::vector<DrawnText> drawn = textsOfTheShow();
    ASSERT_FALSE(drawn.empty());
    for (const DrawnText& d : drawn) {
        bool listed = false;
        for (const ShowText& t : showTexts)
            listed = listed || (t.x == d.x && t.y == d.y && d.text == t.text && sameStyle(t.style, d.style));
        EXPECT_TRUE(listed) << "the show draws " << describe(d.style, d.x, d.y, d.text);
    }
    for (const ShowText& t : showTexts) {
        bool shown = false;
        for (const DrawnText& d : drawn)
            shown = shown || (t.x == d.x && t.y == d.y && d.text == t.text && sameStyle(t.style, d.style));
        EXPECT_TRUE(shown) << "the show never draws " << describe(t.style, t.x, t.y, t.text);
    }
}

}  // namespace
