/*
 * Draws slide text and strokes in the current colour, and ends slides by holding them until a key
 * comes and erasing their area afterwards.
 */
#include "talven/slides/slide_text.h"

#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace talven {

void drawLines(std::span<const SlideLine> lines) {
    for (const SlideLine& line : lines) graph::outTextXY(line.x, line.y, line.text);
}

void setUserStyle(int font, int multX, int divX, int multY, int divY) {
    // Size 0 hands the scale to the multipliers, so both calls belong together.
    graph::setTextStyle(font, graph::horizDir, 0);
    graph::setUserCharSize(multX, divX, multY, divY);
}

void waitAndErase(Area area) {
    waitKey();
    eraseArea(area.x1, area.y1, area.x2, area.y2);
}

void drawExclamationStroke(int x, int top, int bottom) {
    graph::line(x, top, x, bottom);
    graph::line(x + 1, top, x + 1, bottom);
}

}  // namespace talven
