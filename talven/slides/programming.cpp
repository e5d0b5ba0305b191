// The programming section: a computer with an enlarged screen, and three listings on it.
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"
#include "talven/slides/slide_text.h"
#include "talven/slides/slides.h"

namespace talven {

namespace {

// The last vertex of these outlines repeats the first, so the closing edge is part of the data. A
// moved first corner has to be changed at both ends.
constexpr graph::Point keyboard[] = {{108, 51}, {127, 51}, {132, 41}, {126, 41}, {108, 51}};
constexpr graph::Point caseTop[] = {{132, 45}, {187, 45}, {168, 27}, {147, 27}, {132, 45}};
constexpr graph::Point screenFace[] = {{146, 17}, {175, 25}, {175, 37}, {146, 42}, {146, 17}};
// The tip sits two pixels right of the screen face, halfway down its right edge (25 to 37 gives
// 31). The wide end stops at x 350, just short of the frame at 351.
constexpr graph::Point beam[] = {{177, 31}, {350, 25}, {350, 37}, {177, 31}};

// Black on the light cyan screen area; on the monochrome class the area is black, so lit.
int listingColour() {
    return state.inkCyan != 0 ? int{state.inkBlack} : int{platform::colour::white};
}

// Repaints the inside of the screen area with the fill the beam routine left current.
void repaintScreenArea() {
    // Only the frame takes this colour, since bar paints in the fill colour. It stays current
    // afterwards, so callers set the text colour after the repaint, not before.
    graph::setColor(state.inkCyan);
    graph::bar(352, 5, 631, 97);
    graph::rectangle(351, 4, 632, 98);
}

}  // namespace

void drawComputer() {
    graph::setFillStyle(graph::ltBkSlashFill, state.inkLightCyan);
    graph::setColor(state.inkDarkGray);
    graph::fillPoly(keyboard);
    graph::line(108, 52, 128, 52);
    graph::line(128, 51, 133, 41);

    graph::setFillStyle(graph::solidFill, state.inkLightGray);
    graph::fillPoly(caseTop);
    graph::bar(133, 46, 186, 51);
    graph::rectangle(132, 45, 187, 52);

    graph::setFillStyle(graph::ltBkSlashFill, state.inkLightGray);
    graph::setColor(state.inkDarkGray);
    graph::rectangle(130, 17, 145, 42);
    graph::bar(131, 18, 144, 41);
    graph::fillPoly(screenFace);
}

void drawScreenArea() {
    graph::setFillStyle(graph::solidFill, state.inkLightCyan);
    // The outline matches the fill, so the beam shows no edge. The solid fill must stay current
    // after this, because the later slides repaint with it.
    graph::setColor(state.inkLightCyan);
    graph::fillPoly(beam);
    repaintScreenArea();
}

void programmingSlide() {
    // The longest line has 31 characters; at 8 pixels each from x 382 it ends at 629, inside the
    // area's last column, 631.
    static constexpr SlideLine lines[] = {
        {382, 9, "Computer system's programming"},  {382, 18, "is a logical operation, but"},
        {382, 27, "an understanding of algebra"},   {382, 36, "is needed!"},
        {382, 50, "Let's say you wish to print"},   {382, 59, "a birthday message enough times"},
        {382, 68, "to a friend named Tim to fill"}, {382, 77, "the computer's screen."},
    };
    // The two slides that follow set no text style and rely on this one.
    graph::setTextStyle(graph::defaultFont, graph::horizDir, 1);
    graph::setColor(listingColour());
    drawLines(lines);
    waitKey();
}

void boringTaskSlide() {
    static constexpr SlideLine lines[] = {
        {382, 9, "This is a boring task to use"},
        {382, 26, "10 PRINT \"HAPPY BIRTHDAY TIM!\""},
        {382, 35, "20 PRINT \"HAPPY BIRTHDAY TIM!\""},
        {382, 44, "      etc., etc."},
        {382, 57, "until the screen is full."},
        {382, 66, "Instead you would need to use"},
        {382, 75, "the algebraic concept of a"},
        {382, 84, "VARIABLE!"},
    };
    repaintScreenArea();
    graph::setColor(listingColour());
    drawLines(lines);
    waitKey();
}

void instructionSlide() {
    static constexpr SlideLine lines[] = {
        {382, 9, "The computer instruction state-"},
        {382, 18, "ments :"},
        {382, 32, "10 FOR I = 1 TO 25"},
        {382, 41, "20  PRINT \"HAPPY BIRTHDAY TIM!\""},
        {382, 50, "30 NEXT I"},
        {382, 66, "using the variable \"I\" would"},
        {382, 75, "make the task much simpler,"},
        {382, 84, "saving a whole lot of time!"},
    };
    repaintScreenArea();
    graph::setColor(listingColour());
    drawLines(lines);
    // The area runs from left of the keyboard (x 108) to just outside the frame (632, 98), so the
    // computer and beam go together with the listing.
    waitAndErase({106, 3, 633, 99});
}

}  // namespace talven
