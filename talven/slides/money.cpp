// The money section: a banknote beside a credit-card comparison.
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"
#include "talven/slides/slide_text.h"
#include "talven/slides/slides.h"

namespace talven {

namespace {

// Closed by repeating the first point, and symmetric about x 98 and y 30: 80 pairs with 116, 90
// with 106, and the edges pinch to y 23 and 37 in the middle. The details drawn on the note use
// the same axis.
constexpr graph::Point banknote[] = {
    {30, 10},  {80, 17},  {90, 20}, {98, 23}, {106, 20}, {116, 17}, {166, 10}, {166, 50},
    {116, 43}, {106, 40}, {98, 37}, {90, 40}, {80, 43},  {30, 50},  {30, 10},
};

// The edges of further notes, just inside the top and bottom edges.
constexpr graph::Point innerLines[][2] = {
    {{44, 14}, {82, 20}},
    {{114, 20}, {152, 14}},
    {{68, 42}, {90, 38}},
    {{106, 38}, {128, 42}},
};

// Starts one pixel left of the text column at x 262 and well right of the note, which ends at x
// 166, so the note stays up from slide to slide.
constexpr Area comparisonArea{261, 8, 633, 99};

// Sets the colour as well as the font, since drawBanknote leaves its own outline colour current.
void setComparisonStyle() {
    setUserStyle(graph::smallFont, 3, 2, 5, 4);
    graph::setColor(state.inkGreen);
}

// For slides that are nothing but lines. A slide with an underline or a separate closing line
// spells out the steps itself, so that the extra drawing comes before the wait.
void comparisonSlide(std::span<const SlideLine> lines) {
    setComparisonStyle();
    drawLines(lines);
    waitAndErase(comparisonArea);
}

}  // namespace

// Does not wait: the headline stays up while the note is drawn, and the wait at the end of
// drawBanknote removes it.
void whatAboutMoney() {
    static constexpr SlideLine lines[] = {
        {392, 9, "What about"},
        {392, 28, "MONEY?"},
    };
    graph::setTextStyle(graph::triplexFont, graph::horizDir, 2);
    graph::setColor(state.inkGreen);
    drawLines(lines);
}

void drawBanknote() {
    graph::setFillStyle(graph::solidFill, state.inkLightGreen);
    graph::setColor(litInk(state.inkGreen));
    graph::fillPoly(banknote);
    // Three adjoining columns, 97 to 99, make one thick upright centred on x 98.
    for (int i = 0; i <= 2; ++i) graph::line(97 + i, 22, 97 + i, 38);
    for (const auto& l : innerLines) graph::line(l[0].x, l[0].y, l[1].x, l[1].y);
    for (int i = 0; i <= 4; ++i) {
        // Two thick arcs with radii 3 to 7, open towards each other. The left one leaves out the
        // 120 degrees around its right side. The right one ends at 480, which is 360 + 120, so
        // that it can pass through 0 in one call.
        graph::ellipse(94, 30, 60, 300, i + 3, i + 3);
        graph::ellipse(102, 30, 240, 480, i + 3, i + 3);
    }
    // Growing outlines one pixel apart build up solid-looking spots without a fill. Centres come
    // in pairs mirrored about x 98, such as 60 and 136.
    for (int i = 0; i <= 4; ++i) {
        graph::ellipse(38, 20, 0, 360, i + 1, i + 2);
        graph::ellipse(158, 20, 0, 360, i + 1, i + 2);
        graph::circle(60, 32, i + 2);
        graph::circle(136, 32, i + 2);
    }
    for (int i = 0; i <= 3; ++i) {
        graph::circle(38, 44, i + 2);
        graph::circle(158, 44, i + 2);
    }
    // Covers just the headline at x 392, so the note remains for the slides that follow.
    waitAndErase({380, 3, 633, 99});
}

void moneyNumbersSlide() {
    static constexpr SlideLine lines[] = {
        {262, 20, "Let's say that you order a laser printer"},
        {262, 31, "for your favorite computer.  The printer"},
        {262, 42, "costs $1065."},
        {262, 60, "If you put the order on one credit card,"},
        {262, 71, "you are charged 8.5% interest starting"},
        {262, 82, "immediately."},
    };
    setComparisonStyle();
    graph::outTextXY(262, 9, "Money itself is ALL numbers.");
    graph::line(394, 22, 422, 22);  // under "ALL"
    drawLines(lines);
    waitAndErase(comparisonArea);
}

void otherCardSlide() {
    static constexpr SlideLine lines[] = {
        {262, 9, "The other credit card charges interest at"},
        {262, 20, "a rate of 16.5% starting after 30 days."},
        {262, 38, "You only can afford $600 each month so it"},
        {262, 49, "will take two months to pay for the"},
        {262, 60, "laser printer.  How do you know which"},
        {262, 71, "card to use?"},
    };
    comparisonSlide(lines);
}

// The totals follow from monthly interest and a $600 payment. At 8.5%, 1065 + 7.54 - 600 leaves
// 472.54, and 3.35 more interest makes the second payment 475.89. At 16.5% the first month is
// free, so 465 + 6.39 makes it 471.39.
void totalPaymentsSlide() {
    static constexpr SlideLine lines[] = {
        {262, 9, "In this case, your total payments on the"},
        {262, 20, "8.5% card are $1075.89."},
        {262, 38, "On the 16.5% card, total payments are"},
        {262, 49, "$1071.39."},
        {262, 67, "This may not look like much here, but"},
        {262, 78, "add it up over many, many purchases!"},
    };
    comparisonSlide(lines);
}

void pointSlide() {
    static constexpr SlideLine lines[] = {
        {262, 9, "The point is that you must know what"},
        {262, 20, "you are doing, especially if you ever"},
        {262, 31, "hope to increase your wealth."},
    };
    setComparisonStyle();
    drawLines(lines);
    graph::outTextXY(292, 49, "MATHEMATICS IS IMPORTANT.");
    drawExclamationStroke(502, 53, 57);
    // Wider than comparisonArea: from x 20 it also takes the note, whose left edge is at x 30.
    waitAndErase({20, 8, 633, 99});
}

}  // namespace talven
