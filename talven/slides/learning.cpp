// The learning section: how mathematics is learnt, a staircase of subjects, a puzzled face.
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"
#include "talven/slides/slide_text.h"
#include "talven/slides/slides.h"

namespace talven {

namespace {

// A closed outline: the last point repeats the first, because drawPoly joins points in order. From
// the top level (y 30 to 40) the right side goes down in risers of 10 and treads of 20 to (270,
// 80), then the left side climbs back up to (100, 40).
constexpr graph::Point staircase[] = {
    {100, 30}, {190, 30}, {190, 40}, {210, 40}, {210, 50}, {230, 50}, {230, 60},
    {250, 60}, {250, 70}, {270, 70}, {270, 80}, {20, 80},  {20, 70},  {40, 70},
    {40, 60},  {60, 60},  {60, 50},  {80, 50},  {80, 40},  {100, 40}, {100, 30},
};

// Listed from the top stair down. Each y is 2 or 3 less than its stair's upper edge, so "Geometry"
// at 48 belongs to the stair from y 50 to 60.
constexpr SlideLine stairLabels[] = {
    {110, 28, "Calculus"}, {94, 38, "Trigonometry"},        {110, 48, "Geometry"},
    {116, 58, "Algebra"},  {72, 67, "General Mathematics"},
};

// Each stair's lower edge in two pieces, leaving a gap under its label.
constexpr graph::Point stairEdges[][2] = {
    {{100, 40}, {106, 40}}, {{180, 40}, {190, 40}}, {{80, 50}, {90, 50}},  {{200, 50}, {210, 50}},
    {{60, 60}, {102, 60}},  {{184, 60}, {230, 60}}, {{40, 70}, {108, 70}}, {{180, 70}, {250, 70}},
};

// The eye centres lie 20 to either side of the face's centre at x 100.
constexpr graph::Point eyes[] = {{80, 50}, {120, 50}};

// Reaches from the staircase's left edge at x 20 past the text column at x 302, so ending
// processSlide with it takes the staircase away together with the text.
constexpr Area learningArea{20, 8, 633, 99};

// Sets font and size but no colour, so a caller draws in whatever colour is current unless it sets
// one itself.
void setAdviceStyle() { setUserStyle(graph::smallFont, 3, 2, 5, 4); }

}  // namespace

void okSlide() {
    static constexpr SlideLine lines[] = {
        {298, 9, "O.K."},
        {182, 29, "So just how can we LEARN"},
        {250, 52, "MATHEMATICS?"},
    };
    graph::setTextStyle(graph::triplexFont, graph::horizDir, 2);
    graph::setColor(state.inkDarkGray);
    drawLines(lines);
    waitAndErase(learningArea);
}

// Draws in the colour the "O.K." slide left current.
void drawStaircase() {
    graph::drawPoly(staircase);
    setAdviceStyle();
    drawLines(stairLabels);
    // The bottom stair has no pair here, as the outline already closes it at y 80. At y 40 the
    // pieces run from 100 to 106 and from 180 to 190, which leaves 106 to 180 open below
    // "Calculus".
    for (const auto& e : stairEdges) graph::line(e[0].x, e[0].y, e[1].x, e[1].y);
}

// Runs while the staircase is still on the screen, since drawStaircase does not wait. It sets no
// colour, so its text also takes the one okSlide chose.
void processSlide() {
    static constexpr SlideLine lines[] = {
        {302, 9, "The process is not hard although"},
        {302, 20, "it will take some effort on your"},
        {302, 31, "part."},
        {302, 49, "Simply start at the first level"},
        {302, 60, "and work your way up.  Everything"},
        {302, 71, "in mathematics builds on what you"},
        {302, 82, "have already learned."},
    };
    setAdviceStyle();
    drawLines(lines);
    waitAndErase(learningArea);
}

void oneLastThingSlide() {
    graph::setTextStyle(graph::triplexFont, graph::horizDir, 2);
    graph::setColor(state.inkMagenta);
    graph::outTextXY(302, 60, "One Last Thing...");
    // Both the colour and the triplex style must outlast this erase, because drawFace uses them
    // for its outlines and its two question marks.
    waitAndErase({300, 60, 470, 90});
}

// Starts in the colour and text style the "One Last Thing..." slide left current.
void drawFace() {
    graph::setFillStyle(graph::solidFill, state.inkMagenta);
    graph::fillEllipse(100, 60, 60, 32);
    graph::setFillStyle(graph::solidFill, state.inkWhite);
    for (const graph::Point& eye : eyes) {
        graph::fillEllipse(eye.x, eye.y, 10, 8);
        // These two rings are drawn in the current magenta over the white eye, so they must follow
        // the fill.
        graph::ellipse(eye.x, eye.y, 0, 360, 6, 3);
        graph::ellipse(eye.x, eye.y, 0, 360, 4, 1);
    }
    graph::setColor(state.inkWhite);
    // The arc from 0 to 180 degrees is the upper half of an ellipse, so the corners of the mouth
    // turn down. The shorter arc two pixels lower thickens it.
    graph::ellipse(100, 80, 0, 180, 34, 6);
    graph::ellipse(100, 82, 4, 166, 34, 6);
    graph::outTextXY(96, 49, "\xA8");  // the inverted question mark: the nose
    // The face's top edge is at y 60 - 32 = 28, so this mark at y 4 stands above it on the page
    // and goes back to magenta.
    graph::setColor(state.inkMagenta);
    graph::outTextXY(96, 4, "?");
}

void askQuestionsSlide() {
    static constexpr SlideLine lines[] = {
        {302, 27, "Math is not always something which"},
        {302, 38, "can be learned without the help of"},
        {302, 49, "others who have already learned it."},
    };
    setAdviceStyle();
    graph::setColor(state.inkMagenta);
    graph::outTextXY(302, 9, "Make sure you ASK QUESTIONS.");
    drawExclamationStroke(543, 13, 17);
    drawLines(lines);
    // Starting at x 300 spares the face, whose right edge is at 100 + 60 = 160. It stays beside
    // the next slide's text, and that slide erases from x 20.
    waitAndErase({300, 8, 633, 99});
}

void badQuestionSlide() {
    static constexpr SlideLine lines[] = {
        {302, 36, "If someone is unwilling to help you,"},
        {302, 47, "then ASK SOME OTHER knowledgeable"},
        {302, 58, "person; it may just be that the first"},
        {302, 69, "person did not know the answer either."},
    };
    setAdviceStyle();
    graph::setColor(state.inkMagenta);
    graph::outTextXY(302, 9, "There is NO SUCH THING as a bad");
    graph::outTextXY(302, 18, "question.");
    // The stroke runs from 4 to 8 below its line's y: 18 gives 22 to 26 here, as 9 gives 13 to 17
    // on the slide before.
    drawExclamationStroke(370, 22, 26);
    drawLines(lines);
    waitAndErase(learningArea);
}

void canWinSlide() {
    static constexpr SlideLine lines[] = {
        {130, 6, "You CAN win with mathematics!"},
        {92, 22, "It takes only patience, persistence, and"},
        {182, 38, " confidence.  Above all,"},
    };
    setUserStyle(graph::triplexFont, 3, 4, 2, 4);
    graph::setColor(state.inkCyan);
    drawLines(lines);
    graph::setColor(state.inkMagenta);
    graph::outTextXY(194, 62, "BELIEVE IN YOURSELF!");
    waitAndErase(learningArea);
}

}  // namespace talven
