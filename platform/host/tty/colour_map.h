#pragma once

#include <cstdint>
#include <string>

namespace platform::terminal {

// How a PC text attribute (bits 0-3 foreground, 4-6 background, 7 blink) looks on a terminal.
// Colours are the terminal's own numbers (ANSI order: 0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white; 8-15 their bright forms).
struct CellStyle {
    int fg = 7;
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;

    bool operator==(const CellStyle&) const = default;
};

// `colours` is what the terminal offers: 16 or more gives the PC's 16 colours exactly; 8 gives
// bright foregrounds as bold; fewer than 8 (no colour) keeps text readable with bold and
// reverse video.
CellStyle styleFor(std::uint8_t attr, int colours);

// The SGR sequence that sets `style` from a reset state ("\x1b[0;...m").
std::string sgrFor(const CellStyle& style, int colours);

}  // namespace platform::terminal
