// The opening of the argument: the plain text slides before and after the two designs.
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"
#include "talven/slides/slide_text.h"
#include "talven/slides/slides.h"

namespace talven {

namespace {

// Gives a fixed font size of 2 instead of the size 0 with multipliers that setUserStyle chooses,
// so the headline slides look alike whatever style was used before.
void setHeadlineStyle(int colour) {
    graph::setTextStyle(graph::triplexFont, graph::horizDir, 2);
    graph::setColor(colour);
}

// The two sans serif slides set their colour before their font.
void setSansSerifStyle() {
    graph::setColor(state.inkCyan);
    setUserStyle(graph::sansSerifFont, 11, 16, 9, 16);
}

}  // namespace

void mathIsHardSlide() {
    setHeadlineStyle(state.inkRed);
    graph::outTextXY(195, 42, "MATH IS HARD, RIGHT !?");
    // The area starts a pixel or two above and to the left of the text origin at (195, 42). Moving
    // or lengthening the text means changing these numbers too.
    waitAndErase({194, 40, 450, 65});
}

void whatSlide() {
    setHeadlineStyle(state.inkRed);
    graph::outTextXY(260, 42, "WHAT ???");
    waitAndErase({258, 40, 354, 65});
}

void mathIsNotHardSlide() {
    // Carries a scale with each line, which drawLines cannot do because it draws a whole list in
    // one style.
    struct SizedLine {
        int multX, divX, multY, divY;
        SlideLine line;
    };
    static constexpr SizedLine lines[] = {
        {5, 8, 3, 8, {140, 4, "Math is not hard.  Anyone can do it"}},
        {3, 4, 3, 4, {230, 16, "INCLUDING YOU!"}},
        {5, 8, 3, 8, {116, 50, "It is logical, and it makes sense; but you"}},
        {5, 8, 3, 8, {116, 62, "have to put out enough effort to try to"}},
        {5, 8, 3, 8, {116, 74, "understand it."}},
    };
    // Chooses the font and size 0 once; the loop then changes just the multipliers. Those given
    // here are replaced by the first entry's before anything is drawn.
    setUserStyle(graph::triplexFont, 5, 8, 3, 8);
    graph::setColor(state.inkRed);
    for (const SizedLine& l : lines) {
        // Must come before the line's text. "INCLUDING YOU!" at 3/4 by 3/4 comes out twice as high
        // as the lines at 5/8 by 3/8, and 1.2 times as wide.
        graph::setUserCharSize(l.multX, l.divX, l.multY, l.divY);
        graph::outTextXY(l.line.x, l.line.y, l.line.text);
    }
    waitAndErase({115, 3, 550, 88});
}

void whyBotherSlide() {
    static constexpr SlideLine lines[] = {
        {18, 20, "Now, just why should we bother to try to understand MATH?"},
        {18, 44, "Because MATHEMATICS is a POWERFUL tool!  It is also your"},
        {18, 66, "servant and your key to the future!"},
    };
    // The width factor is 19/10 and the height factor 3/2, so the small font is stretched more
    // across than down.
    setUserStyle(graph::smallFont, 19, 10, 3, 2);
    graph::setColor(state.inkGreen);
    drawLines(lines);
    waitAndErase({17, 19, 630, 90});
}

void takeALookSlide() {
    static constexpr SlideLine lines[] = {
        {200, 22, "Take a look at"},
        {200, 38, "the following :"},
    };
    setHeadlineStyle(state.inkRed);
    drawLines(lines);
    waitAndErase({199, 20, 350, 65});
}

// The one slide in this group that sets the write mode. It leaves plain copying on, and the two
// sans serif slides after it set no mode of their own.
void intensiveOperationsSlide() {
    static constexpr SlideLine lines[] = {
        {84, 16, "These are mathematically intensive operations !"},
        {84, 32, "You need a good, solid understanding of"},
        {84, 48, "trigonometry to make these designs look real !"},
    };
    // The starfield before this slide leaves exclusive-or on.
    graph::setWriteMode(graph::copyPut);
    setHeadlineStyle(state.inkRed);
    drawLines(lines);
    waitAndErase({82, 15, 600, 72});
}

void programNormalSlide() {
    static constexpr SlideLine lines[] = {
        {42, 18, "Yea... but you can program a computer to do NORMAL"},
        {122, 40, "things without mathematics, can't you?"},
    };
    setSansSerifStyle();
    drawLines(lines);
    // Both slides of this pair erase their own text, so wellSlide starts on an empty area and
    // repeats the style in full.
    waitAndErase({40, 9, 633, 69});
}

void wellSlide() {
    static constexpr SlideLine lines[] = {
        {42, 18, "Well..."},
        {82, 40, "you probably guessed it already..."},
    };
    setSansSerifStyle();
    drawLines(lines);
    waitAndErase({40, 18, 633, 70});
}

}  // namespace talven
