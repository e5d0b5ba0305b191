// Colour roles: drawing code names a role, and the adapter's class decides its colour.

#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace talven {

namespace {

struct ColourRole {
    std::uint8_t* role;
    std::uint8_t colourClass;
    std::uint8_t monoClass;  // 0 but for the page colour: text on the white page shows black
};

const ColourRole colourRoles[] = {
    {&state.inkRed, 4, 0},         {&state.inkWhite, 15, 15},    {&state.inkLightGray, 7, 0},
    {&state.inkLightGreen, 10, 0}, {&state.inkGreen, 2, 0},      {&state.inkMagenta, 5, 0},
    {&state.inkCyan, 3, 0},        {&state.inkLightCyan, 11, 0}, {&state.inkBlack, 0, 0},
    {&state.inkBlue, 1, 0},        {&state.inkLightBlue, 9, 0},  {&state.inkDarkGray, 8, 0},
    {&state.inkYellow, 14, 0},
};

bool colourAdapter(int driver) {
    return driver == graph::ega || driver == graph::ega64 || driver == graph::vga ||
           driver == graph::ibm8514;
}

}  // namespace

void setColourRoles() {
    const bool colour = colourAdapter(state.graphDriver);
    for (const auto& r : colourRoles) *r.role = colour ? r.colourClass : r.monoClass;
}

// inkBlack is 0 on both classes, so the class is read from a role that differs.
bool monochromeClass() { return state.inkCyan == 0; }

std::uint8_t litInk(std::uint8_t role) { return monochromeClass() ? 15 : role; }

void setLitFill(std::uint8_t role, int monoPattern) {
    if (monochromeClass())
        graph::setFillStyle(monoPattern, 15);
    else
        graph::setFillStyle(graph::solidFill, role);
}

void eraseArea(int x1, int y1, int x2, int y2) {
    graph::setFillStyle(graph::solidFill, state.inkWhite);
    graph::bar(x1, y1, x2, y2);
}

}  // namespace talven
