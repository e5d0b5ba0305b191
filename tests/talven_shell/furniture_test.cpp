// The title slide and the furniture, probed at their coordinates on both adapter classes.

#include <algorithm>

#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

// The pixels a bar of `pattern` in `colour` gives over a rectangle of a black screen.
std::vector<int> referenceFill(int pattern, int colour, int x1, int y1, int x2, int y2) {
    graph::clearDevice();
    graph::setFillStyle(pattern, colour);
    graph::bar(x1, y1, x2, y2);
    return pixels(x1, y1, x2, y2);
}

struct ClassCase {
    int adapter;
    // page, ledge and stand fills; frame outline; box words and frames
    int page, ledgePattern, ledgeColour, standPattern, standColour, outline, words, boxFrame,
        boxBack;
};

const ClassCase classCases[] = {
    {graph::vga, 7, graph::solidFill, 3, graph::solidFill, 8, 7, 8, 4, 7},
    // CGA keeps the lowest bit of a colour: what is drawn in 15 reads back as 1.
    {graph::cga, 0, graph::hatchFill, 15, graph::xHatchFill, 15, 1, 1, 1, 0},
};

TEST_F(ShellTest, TheFurnitureOnBothClasses) {
    for (const auto& c : classCases) {
        SCOPED_TRACE(c.adapter);
        enterGraphics(c.adapter);
        talven::drawPageFrame();
        talven::drawStand();
        talven::drawQuitBox();
        talven::drawPressBox();

        EXPECT_EQ(countColour(4, 1, 635, 100, c.page), 632 * 100);
        // The ledge's rounded ends, and the ledge between them.
        EXPECT_EQ(graph::getPixel(0, 104), c.outline);
        EXPECT_EQ(graph::getPixel(639, 104), c.outline);
        const auto ledge = pixels(10, 101, 629, 107);
        // The stand: trapezoid fill, base outline, the arcs where the neck meets it.
        const auto stand = pixels(290, 170, 350, 185);
        EXPECT_EQ(graph::getPixel(260, 195), c.outline);
        EXPECT_EQ(graph::getPixel(380, 195), c.outline);
        EXPECT_EQ(graph::getPixel(320, 199), c.outline);
        EXPECT_EQ(graph::getPixel(320, 163), c.outline);
        EXPECT_EQ(graph::getPixel(320, 161), c.outline);
        // Before the siren there is no neck: nothing between the ledge and the stand.
        EXPECT_EQ(countColour(0, 108, 639, 160, 0), 640 * 53);
        // The key boxes: frames, background, and words in both rows.
        for (int left : {10, 559}) {
            SCOPED_TRACE(left);
            for (auto [x, y] :
                 {std::pair{left, 180}, {left + 70, 199}, {left + 35, 180}, {left, 190}})
                EXPECT_EQ(graph::getPixel(x, y), c.boxFrame);
            const auto upper = pixels(left + 1, 181, left + 69, 189);
            const auto lower = pixels(left + 1, 190, left + 69, 198);
            for (const auto* row : {&upper, &lower}) {
                const auto words = std::count(row->begin(), row->end(), c.words);
                EXPECT_GT(words, 15);
                EXPECT_EQ(words + std::count(row->begin(), row->end(), c.boxBack),
                          std::ptrdiff_t(row->size()));
            }
        }
        EXPECT_EQ(ledge, referenceFill(c.ledgePattern, c.ledgeColour, 10, 101, 629, 107));
        EXPECT_EQ(stand, referenceFill(c.standPattern, c.standColour, 290, 170, 350, 185));
    }
}

struct TitleProbe {
    int x1, y1, x2, y2;  // a region that must hold some of the drawing
    bool symbol;         // the signs' colour, else the words'
};

const TitleProbe titleProbes[] = {
    {100, 30, 330, 60, false},    // "Lumenta"
    {170, 65, 300, 100, false},   // "Need"
    {200, 110, 450, 150, false},  // "MATH ???"
    {540, 12, 570, 40, true},     // "+"
};

TEST_F(ShellTest, TheTitleOnBothClassesAndItsKeyClearsTheScreen) {
    struct Case {
        int adapter, words, symbols;
    };
    for (const Case c : {Case{graph::vga, 11, 10}, Case{graph::cga, 1, 1}}) {
        SCOPED_TRACE(c.adapter);
        enterGraphics(c.adapter);
        typeAhead("space");
        std::vector<std::vector<int>> regions;
        std::vector<int> signs;
        host->onKeyRead = [&] {
            for (const auto& p : titleProbes) regions.push_back(pixels(p.x1, p.y1, p.x2, p.y2));
            // Both strokes of the equals sign and the three of the division sign, each twice.
            for (int i = 1; i <= 2; ++i)
                for (auto [x, y] : {std::pair{60, 165},
                                    {80, 155},
                                    {68, 170},
                                    {88, 160},
                                    {588, 153},
                                    {592, 153},
                                    {570, 155},
                                    {600, 162},
                                    {576, 163},
                                    {580, 163}})
                    signs.push_back(graph::getPixel(x + i, y + i));
        };
        talven::showTitle();
        ASSERT_EQ(regions.size(), std::size(titleProbes));
        for (std::size_t k = 0; k < regions.size(); ++k) {
            const int colour = titleProbes[k].symbol ? c.symbols : c.words;
            EXPECT_GT(std::count(regions[k].begin(), regions[k].end(), colour), 30) << k;
        }
        EXPECT_EQ(signs, std::vector<int>(20, c.symbols));
        EXPECT_EQ(countColour(0, 0, 639, 199, 0), 640 * 200);  // cleared after the key
    }
}

TEST_F(ShellTest, EscapeAtTheTitleAsksOverItAndNoGoesOnToTheNextStep) {
    enterGraphics(graph::vga);
    typeAhead("esc n");
    std::vector<int> dialog;
    host->onKeyRead = [&] {
        if (host->keysRead == 2) dialog = pixels(146, 66, 493, 135);
    };
    EXPECT_EQ(exitCodeOf(talven::showTitle), -1);
    EXPECT_GT(std::count(dialog.begin(), dialog.end(), 7), 348 * 70 / 2);  // the box was up
    EXPECT_EQ(host->keysRead, 2);  // the title's wait took nothing more
    EXPECT_EQ(countColour(0, 0, 639, 199, 0), 640 * 200);
}

}  // namespace
