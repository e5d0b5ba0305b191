// Colour roles: drawing code names a role, and the adapter's class decides its colour.

#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace talven {

std::uint8_t inkRed, inkWhite, inkLightGray, inkLightGreen, inkGreen, inkMagenta, inkCyan,
    inkLightCyan, inkBlack, inkBlue, inkLightBlue, inkDarkGray, inkYellow;

namespace {

struct ColourRole {
    std::uint8_t* role;
    std::uint8_t colourClass;
    std::uint8_t monoClass;  // 0 but for the page colour: text on the white page shows black
};

const ColourRole colourRoles[] = {
    {&inkRed, 4, 0},        {&inkWhite, 15, 15},    {&inkLightGray, 7, 0},
    {&inkLightGreen, 10, 0}, {&inkGreen, 2, 0},     {&inkMagenta, 5, 0},
    {&inkCyan, 3, 0},       {&inkLightCyan, 11, 0}, {&inkBlack, 0, 0},
    {&inkBlue, 1, 0},       {&inkLightBlue, 9, 0},  {&inkDarkGray, 8, 0},
    {&inkYellow, 14, 0},
};

bool colourAdapter(int driver) {
    return driver == graph::ega || driver == graph::ega64 || driver == graph::vga ||
           driver == graph::ibm8514;
}

}  // namespace

void setColourRoles() {
    const bool colour = colourAdapter(graphDriver);
    for (const auto& r : colourRoles) *r.role = colour ? r.colourClass : r.monoClass;
}

// inkBlack is 0 on both classes, so the class is read from a role that differs.
bool monochromeClass() { return inkCyan == 0; }

std::uint8_t litInk(std::uint8_t role) { return monochromeClass() ? 15 : role; }

void setLitFill(std::uint8_t role, int monoPattern) {
    if (monochromeClass())
        graph::setFillStyle(monoPattern, 15);
    else
        graph::setFillStyle(graph::solidFill, role);
}

void eraseArea(int x1, int y1, int x2, int y2) {
    graph::setFillStyle(graph::solidFill, inkWhite);
    graph::bar(x1, y1, x2, y2);
}

}  // namespace talven
