// Key pacing: what one key does at a wait, the early-exit dialog and what it leaves behind.

#include <algorithm>

#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

// The dialog's rectangle and a margin around it.
constexpr int areaLeft = 140, areaTop = 60, areaRight = 499, areaBottom = 141;

// Something of every colour under and around the dialog, so a wrong restore shows.
void drawBusyPicture() {
    for (int y = 0; y < 200; ++y) {
        graph::setColor(y % 16);
        graph::line(0, y, 639, 199 - y);
    }
    graph::setColor(14);
    graph::setTextStyle(graph::triplexFont, graph::horizDir, 2);
    graph::outTextXY(150, 80, "MATH IS HARD, RIGHT !?");
}

class KeysTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        enterGraphics(graph::vga);
    }
};

TEST_F(KeysTest, AnyKeyAdvancesOnceAndAnExtendedKeyIsOneKey) {
    for (const char* keys : {"x", "enter", "space", "up", "f10", "alt-q", "del"}) {
        SCOPED_TRACE(keys);
        enterGraphics(graph::vga);
        typeAhead(keys);
        typeAhead("z");  // the next wait's key
        talven::waitKey();
        ASSERT_EQ(platform::keyQueue().size(), 1u);
        EXPECT_EQ(console::readKey(), 'z');
    }
}

TEST_F(KeysTest, ARefusedExitPutsBackTheCoveredPixelsAndTheShowGoesOn) {
    // N, ESC again and an arrow all refuse; the arrow's second code goes with it.
    for (const char* answer : {"n", "N", "esc", "up", "enter"}) {
        SCOPED_TRACE(answer);
        enterGraphics(graph::vga);
        drawBusyPicture();
        const auto before = pixels(areaLeft, areaTop, areaRight, areaBottom);
        typeAhead("esc");
        typeAhead(answer);
        typeAhead("z");
        std::vector<int> shown;
        host->onKeyRead = [&] {
            if (host->keysRead == 2) shown = pixels(areaLeft, areaTop, areaRight, areaBottom);
        };
        EXPECT_EQ(exitCodeOf(talven::waitKey), -1);
        EXPECT_NE(shown, before);  // the dialog was up while its key was read
        EXPECT_EQ(pixels(areaLeft, areaTop, areaRight, areaBottom), before);
        EXPECT_EQ(talven::state.saveBuffer, nullptr);
        ASSERT_EQ(platform::keyQueue().size(), 1u);
        EXPECT_EQ(console::readKey(), 'z');
    }
}

TEST_F(KeysTest, TheDialogShowsItsFourLinesInsideItsBoxOnBothClasses) {
    struct Case {
        int adapter;
        int box, text;
    };
    for (const Case c : {Case{graph::vga, 7, 14}, Case{graph::cga, 1, 0}}) {
        SCOPED_TRACE(c.adapter);
        enterGraphics(c.adapter);
        typeAhead("esc n");
        std::vector<int> outside, line[4];
        host->onKeyRead = [&] {
            if (host->keysRead != 2) return;
            outside = pixels(0, 0, 639, 65);
            const int tops[] = {68, 83, 98, 113};
            for (int i = 0; i < 4; ++i) line[i] = pixels(150, tops[i], 490, tops[i] + 14);
        };
        talven::waitKey();
        EXPECT_EQ(outside, std::vector<int>(640 * 66, 0));  // nothing above the box
        for (const auto& l : line) {
            EXPECT_GT(std::count(l.begin(), l.end(), c.text), 20);
            EXPECT_EQ(
                std::count(l.begin(), l.end(), c.box) + std::count(l.begin(), l.end(), c.text),
                std::ptrdiff_t(l.size()));
        }
    }
}

TEST_F(KeysTest, ARefusedExitRestoresTheDrawingStateButLeavesCopyMode) {
    graph::setTextStyle(graph::triplexFont, graph::horizDir, 0);
    graph::setUserCharSize(5, 8, 3, 8);
    graph::setFillStyle(graph::hatchFill, 3);
    graph::setColor(4);
    graph::setWriteMode(graph::xorPut);
    const int width = graph::textWidth("It is logical, and it makes sense; but you");

    typeAhead("esc n");
    talven::waitKey();

    const auto text = graph::getTextSettings();
    EXPECT_EQ(text.font, graph::triplexFont);
    EXPECT_EQ(text.direction, graph::horizDir);
    EXPECT_EQ(text.charSize, 0);
    EXPECT_EQ(graph::textWidth("It is logical, and it makes sense; but you"), width);
    const auto fill = graph::getFillSettings();
    EXPECT_EQ(fill.pattern, graph::hatchFill);
    EXPECT_EQ(fill.color, 3);
    EXPECT_EQ(graph::getColor(), 4);
    // A line drawn twice stays: the slide goes on in copy mode.
    graph::line(10, 150, 100, 150);
    graph::line(10, 150, 100, 150);
    EXPECT_EQ(countColour(10, 150, 100, 150, 4), 91);
}

TEST_F(KeysTest, WithoutASaveBufferTheDialogStillAsksAndOnlyTheRestoreIsSkipped) {
    drawBusyPicture();
    graph::setColor(4);
    talven::state.saveBufferLimit = 0;  // as when no block of the image's size can be had
    typeAhead("esc n z");
    EXPECT_EQ(exitCodeOf(talven::waitKey), -1);
    EXPECT_EQ(host->keysRead, 2);
    EXPECT_EQ(graph::getPixel(146, 66), 7);  // the box stays where it was drawn
    EXPECT_EQ(graph::getPixel(493, 135), 7);
    EXPECT_EQ(graph::getColor(), 4);
    EXPECT_EQ(console::readKey(), 'z');
}

TEST_F(KeysTest, YesEndsTheShowThroughTheClosingSirenAndTheCredits) {
    for (const char* yes : {"y", "Y"}) {
        SCOPED_TRACE(yes);
        enterGraphics(graph::vga);
        drawBusyPicture();
        const auto before = pixels(areaLeft, areaTop, areaRight, areaBottom);
        typeAhead("esc");
        typeAhead(yes);
        typeAhead("space");  // ends the credits
        std::vector<int> atSiren;
        host->onWait = [&] {
            if (atSiren.empty()) atSiren = pixels(areaLeft, areaTop, areaRight, areaBottom);
        };
        EXPECT_EQ(exitCodeOf(talven::waitKey), 0);
        EXPECT_EQ(atSiren, before);  // the dialog was gone when the siren began
        const auto tones = speaker::timeline();
        ASSERT_FALSE(tones.empty());
        EXPECT_EQ(tones.front().hz, 1610);  // the closing siren's warble
        EXPECT_EQ(host->keysRead, 3);
        EXPECT_EQ(talven::state.saveBuffer, nullptr);
        EXPECT_EQ(screenRow(0), "");  // text mode again, the notice drawn
        EXPECT_NE(screenRow(1), "");
    }
}

TEST_F(KeysTest, KeysTypedDuringASoundSatisfyTheNextWaits) {
    addKeys(typedAt(700, "a up b"));  // in the middle of the chime
    talven::slideChime();
    EXPECT_EQ(now(), 1400);
    talven::waitKey();
    talven::waitKey();
    talven::waitKey();
    EXPECT_EQ(now(), 1400);  // none of them had to wait
    EXPECT_EQ(host->keysRead, 3);
    EXPECT_EQ(exitCodeOf(talven::waitKey), 3);  // and nothing was left over
}

}  // namespace
