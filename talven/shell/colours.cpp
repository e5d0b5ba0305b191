// Colour roles: drawing code names a role, and the adapter's class decides its colour.

#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace talven {

namespace {

using namespace platform::colour;

struct ColourRole {
    std::uint8_t* role;
    std::uint8_t colourClass;
    std::uint8_t monoClass;  // 0 but for the page colour: text on the white page shows black
};

const ColourRole colourRoles[] = {
    {&state.inkRed, red, black},
    {&state.inkWhite, white, white},
    {&state.inkLightGray, lightGray, black},
    {&state.inkLightGreen, lightGreen, black},
    {&state.inkGreen, green, black},
    {&state.inkMagenta, magenta, black},
    {&state.inkCyan, cyan, black},
    {&state.inkLightCyan, lightCyan, black},
    {&state.inkBlack, black, black},
    {&state.inkBlue, blue, black},
    {&state.inkLightBlue, lightBlue, black},
    {&state.inkDarkGray, darkGray, black},
    {&state.inkYellow, yellow, black},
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

std::uint8_t litInk(std::uint8_t role) { return monochromeClass() ? std::uint8_t{white} : role; }

void setLitFill(std::uint8_t role, int monoPattern) {
    if (monochromeClass())
        graph::setFillStyle(monoPattern, white);
    else
        graph::setFillStyle(graph::solidFill, role);
}

void eraseArea(int x1, int y1, int x2, int y2) {
    graph::setFillStyle(graph::solidFill, state.inkWhite);
    graph::bar(x1, y1, x2, y2);
}

}  // namespace talven
