// The slides in show order: what each leaves on the page, what it may touch, and the drawing
// state it inherits.
#include <functional>
#include <optional>
#include <string>

#include "slide_fixture.h"
#include "talven/slides/slides.h"

namespace slidetest {
namespace {

using namespace talven;

struct Entry {
    std::string name;
    std::function<void()> run;
    std::optional<Rect> erase;     // the slide's own erase rectangle
    std::optional<Rect> leftover;  // a picture that stays on the page for later entries
};

constexpr Rect orbitHalf{4, 1, 315, 100};
constexpr Rect computerArea{106, 3, 633, 99};
constexpr Rect banknoteArea{20, 8, 260, 99};
constexpr Rect faceArea{20, 8, 299, 99};
constexpr Rect lowerPage{20, 8, 633, 99};
constexpr Rect comparisonArea{261, 8, 633, 99};

std::vector<Entry> showEntries() {
    return {
        {"math is hard", mathIsHardSlide, Rect{194, 40, 450, 65}, {}},
        {"what", whatSlide, Rect{258, 40, 354, 65}, {}},
        {"math is not hard", mathIsNotHardSlide, Rect{115, 3, 550, 88}, {}},
        {"why bother", whyBotherSlide, Rect{17, 19, 630, 90}, {}},
        {"take a look", takeALookSlide, Rect{199, 20, 350, 65}, {}},
        {"orbit",
         [] {
             orbitDesign();
             waitKey();
         },
         {},
         orbitHalf},
        {"starfield", starfieldDesign, page, {}},
        {"intensive operations", intensiveOperationsSlide, Rect{82, 15, 600, 72}, {}},
        {"program normal", programNormalSlide, Rect{40, 9, 633, 69}, {}},
        {"well", wellSlide, Rect{40, 18, 633, 70}, {}},
        {"programming",
         [] {
             drawComputer();
             drawScreenArea();
             programmingSlide();
         },
         computerArea, computerArea},
        {"boring task", boringTaskSlide, computerArea, computerArea},
        {"instruction", instructionSlide, computerArea, {}},
        {"what about money",
         [] {
             whatAboutMoney();
             drawBanknote();
         },
         Rect{380, 3, 633, 99}, banknoteArea},
        {"money numbers", moneyNumbersSlide, comparisonArea, banknoteArea},
        {"other card", otherCardSlide, comparisonArea, banknoteArea},
        {"total payments", totalPaymentsSlide, comparisonArea, banknoteArea},
        {"point", pointSlide, lowerPage, {}},
        {"ok", okSlide, lowerPage, {}},
        {"process",
         [] {
             drawStaircase();
             processSlide();
         },
         lowerPage,
         {}},
        {"one last thing", oneLastThingSlide, Rect{300, 60, 470, 90}, {}},
        {"ask questions",
         [] {
             drawFace();
             askQuestionsSlide();
         },
         Rect{300, 8, 633, 99}, faceArea},
        {"bad question", badQuestionSlide, lowerPage, {}},
        {"can win", canWinSlide, lowerPage, {}},
    };
}

constexpr Rect wholeScreen{0, 0, 639, 199};

class CleanPage : public SlideTest, public ::testing::WithParamInterface<int> {
    void SetUp() override { startShow(GetParam()); }
};

// Every slide draws only inside the page and inside what its erase (or a later one) clears,
// and after every entry the page holds nothing but the picture the show order keeps.
TEST_P(CleanPage, EverySlideStaysInsideWhatErasesIt) {
    const Frame blankPage = screen();
    std::optional<Rect> kept;
    for (const Entry& e : showEntries()) {
        SCOPED_TRACE(e.name);
        const Frame before = screen();
        framesAtKey.clear();
        typeKeys(1);
        e.run();
        ASSERT_EQ(framesAtKey.size(), 1u) << "one key read per entry";
        const Frame& shown = framesAtKey.front();
        const Frame after = screen();

        Rect none{-1, -1, -1, -1};
        EXPECT_EQ(strayPixels(before, shown, wholeScreen, {page}), 0) << "drawn off the page";
        EXPECT_EQ(strayPixels(before, after, wholeScreen, {page}), 0) << "erased off the page";
        EXPECT_EQ(
            strayPixels(before, shown, page,
                        {e.erase.value_or(none), e.leftover.value_or(none), kept.value_or(none)}),
            0)
            << "drawn outside the slide's erase rectangle";
        EXPECT_EQ(strayPixels(blankPage, after, page, {e.leftover.value_or(none)}), 0)
            << "left behind on the page";
        EXPECT_NE(before, shown) << "the slide drew nothing";
        kept = e.leftover;
    }
    EXPECT_EQ(screen(), blankPage);
}

INSTANTIATE_TEST_SUITE_P(BothClasses, CleanPage, ::testing::Values(graph::vga, graph::cga));

// An Esc refused at a wait restores what the dialog covered and the drawing state, so every
// slide after it draws exactly as after a plain key, including those that draw with the font,
// fill, colour or text style an earlier routine left.
TEST_F(SlideTest, RefusedEscapeChangesNothingLaterSlidesInherit) {
    auto runShow = [&](bool refuseEscapes) {
        startShow(graph::vga);
        std::vector<Frame> afterEach;
        for (const Entry& e : showEntries()) {
            if (refuseEscapes) {
                platform::keyQueue().pushChar(27);
                platform::keyQueue().pushChar('n');
            } else {
                typeKeys(1);
            }
            e.run();
            EXPECT_TRUE(platform::keyQueue().empty()) << e.name;
            afterEach.push_back(screen());
        }
        return afterEach;
    };
    const std::vector<Frame> plain = runShow(false);
    const std::vector<Frame> refused = runShow(true);
    const std::vector<Entry> entries = showEntries();
    ASSERT_EQ(plain.size(), refused.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_TRUE(plain[i] == refused[i]) << "differs after " << entries[i].name;
}

// Pictures that draw with inherited state: the staircase in the "O.K." slide's colour, the
// face in the "One Last Thing..." slide's text style and colour, the listings in the font and
// fill of the slide before.
TEST_F(SlideTest, PicturesUseTheStateTheSlideBeforeLeft) {
    typeKeys(1);
    okSlide();
    drawStaircase();
    EXPECT_EQ(at(screen(), 105, 30), state.inkDarkGray) << "staircase top edge";

    typeKeys(1);
    processSlide();
    typeKeys(1);
    oneLastThingSlide();
    drawFace();
    const Frame face = screen();
    EXPECT_EQ(at(face, 60, 60), state.inkMagenta) << "head";
    EXPECT_EQ(at(face, 84, 50), state.inkMagenta) << "iris";
    EXPECT_EQ(at(face, 72, 50), state.inkWhite) << "white of the eye";
    int questionInk = 0;
    for (int y = 8; y < 28; ++y)
        for (int x = 90; x < 120; ++x) questionInk += at(face, x, y) == state.inkMagenta;
    EXPECT_GT(questionInk, 20) << "the question mark above the head, in triplex";
    graph::TextSettings t = graph::getTextSettings();
    EXPECT_EQ(t.font, graph::triplexFont);
    EXPECT_EQ(t.charSize, 2);
}

TEST_F(SlideTest, ListingsRepaintTheScreenAreaWithTheBeamsFill) {
    drawComputer();
    drawScreenArea();
    typeKeys(1);
    programmingSlide();
    typeKeys(1);
    boringTaskSlide();
    const Frame& shown = framesAtKey.back();
    // The first listing's second line (y 18..25) is gone: the repaint covered it.
    for (int y = 18; y < 26; ++y)
        for (int x = 352; x <= 631; ++x)
            ASSERT_EQ(at(shown, x, y), state.inkLightCyan) << x << "," << y;
    int ink = 0;
    for (int y = 26; y < 34; ++y)
        for (int x = 382; x < 382 + 31 * 8; ++x) ink += at(shown, x, y) == state.inkBlack;
    EXPECT_GT(ink, 50) << "the second listing in the bitmap font, black";
}

}  // namespace
}  // namespace slidetest
