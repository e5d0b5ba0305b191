// The title slide and the furniture that stays for the whole show: page, ledge, stand and
// the two key boxes.

#include <span>

#include "platform/graph/graph.h"
#include "talven/shell/shell_testing.h"

namespace talven {

const graph::Point standPolygon[5] = {{275, 165}, {365, 165}, {380, 190}, {260, 190}, {275, 165}};

namespace {

struct TitleWord {
    int x, y;
    const char* text;
};

constexpr TitleWord titleWords[] = {
    {100, 30, "Lumenta"}, {170, 65, "Need"}, {200, 110, "MATH ???"}};
constexpr TitleWord titlePlus{540, 12, "+"};

// One stroke of a sign; each is drawn twice, one pixel down and right each time, to be thick.
struct Stroke {
    int x1, y1, x2, y2;
};

constexpr Stroke equalsStrokes[] = {{60, 165, 80, 155}, {68, 170, 88, 160}};
constexpr Stroke divideStrokes[] = {
    {588, 153, 592, 153}, {570, 155, 600, 162}, {576, 163, 580, 163}};

void drawThickStrokes(std::span<const Stroke> strokes) {
    for (int i = 1; i <= 2; ++i)
        for (const auto& s : strokes) graph::line(s.x1 + i, s.y1 + i, s.x2 + i, s.y2 + i);
}

// The two boxes in the bottom corners differ only in place and words.
struct KeyBox {
    int left;  // the frame's left edge; the box is 70 by 19 pixels from (left, 180)
    const char* upper;
    const char* lower;
};

constexpr KeyBox quitBox{559, "ESC To", "Quit"};
constexpr KeyBox pressBox{10, "Press", "Key, or"};

void drawKeyBox(const KeyBox& box) {
    graph::setFillStyle(graph::solidFill,
                        state.inkLightGray);  // no substitute: black on monochrome
    graph::setColor(litInk(state.inkDarkGray));
    graph::bar(box.left + 1, 181, box.left + 69, 198);
    graph::setTextStyle(graph::smallFont, graph::horizDir, 0);
    graph::setUserCharSize(3, 2, 3, 4);
    graph::outTextXY(box.left + 5, 182, box.upper);
    graph::outTextXY(box.left + 5, 190, box.lower);
    graph::setColor(litInk(state.inkRed));
    graph::rectangle(box.left, 180, box.left + 70, 199);
}

}  // namespace

void drawEqualsSign() { drawThickStrokes(equalsStrokes); }

void drawDivideSign() { drawThickStrokes(divideStrokes); }

void showTitle() {
    graph::setColor(litInk(state.inkLightCyan));
    graph::setTextStyle(graph::sansSerifFont, graph::horizDir, 0);
    graph::setUserCharSize(2, 1, 2, 3);
    for (const auto& w : titleWords) {
        graph::moveTo(w.x, w.y);
        graph::outText(w.text);
    }
    graph::setColor(litInk(state.inkLightGreen));
    graph::moveTo(titlePlus.x, titlePlus.y);
    graph::outText(titlePlus.text);
    drawEqualsSign();
    drawDivideSign();
    waitKey();
    graph::clearDevice();
}

void drawPageFrame() {
    // No substitute for the page: on the monochrome class it stays black until it is lit.
    graph::setFillStyle(graph::solidFill, state.inkLightGray);
    graph::setColor(litInk(state.inkLightGray));
    graph::bar(4, 1, 635, 100);
    graph::setColor(litInk(state.inkLightGray));
    for (int i = 0; i <= 2; ++i) {
        graph::ellipse(4 + i, 104, 90, 270, 4 - i, 3 - i);
        graph::ellipse(635 - i, 104, 270, 450, 4 - i, 3 - i);
    }
    setLitFill(state.inkCyan, graph::hatchFill);
    graph::bar(5, 101, 634, 107);
}

void drawStand() {
    // The outlines keep the colour drawPageFrame left.
    setLitFill(state.inkDarkGray, graph::xHatchFill);
    graph::fillPoly(standPolygon);
    graph::bar(261, 191, 379, 198);
    graph::rectangle(260, 190, 380, 199);
    for (int i = 0; i <= 2; ++i) graph::ellipse(320, 165, 0, 180, 3 * i + 6, i + 2);
}

void drawQuitBox() { drawKeyBox(quitBox); }

void drawPressBox() { drawKeyBox(pressBox); }

}  // namespace talven
