#include "platform/host/tty/colour_map.h"

#include <array>

namespace platform::terminal {
namespace {

// The PC numbers its colours blue-green-red, the terminal red-green-blue.
constexpr std::array<int, 8> ansiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// Backgrounds on which a black foreground reads better than white (8-colour fallback).
constexpr std::array<bool, 8> lightBackground = {false, false, true, true,
                                                 false, false, true, true};

}  // namespace

CellStyle styleFor(std::uint8_t attr, int colours) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    CellStyle s;
    s.blink = (attr & 0x80) != 0;
    if (colours >= 16) {
        s.fg = ansiOf[fg & 7] + (fg & 8);
        s.bg = ansiOf[bg];
        return s;
    }
    if (colours >= 8) {
        s.fg = ansiOf[fg & 7];
        s.bg = ansiOf[bg];
        s.bold = (fg & 8) != 0;
        // A bright colour on its own dark form (dark grey on black, light blue on blue) would
        // vanish where bold does not brighten: draw it in the contrasting plain colour.
        if (s.bold && (fg & 7) == bg) s.fg = lightBackground[bg] ? 0 : 7;
        return s;
    }
    // No colour: light-on-dark stays normal, anything on a non-black background is reversed.
    s.fg = 7;
    s.bg = 0;
    s.bold = (fg & 8) != 0;
    s.reverse = bg != 0;
    return s;
}

std::string sgrFor(const CellStyle& style, int colours) {
    std::string out = "\x1b[0";
    if (style.bold) out += ";1";
    if (style.blink) out += ";5";
    if (style.reverse) out += ";7";
    if (colours >= 8) {
        out += style.fg >= 8 ? ";9" : ";3";
        out += char('0' + style.fg % 8);
        out += ";4";
        out += char('0' + style.bg % 8);
    }
    out += 'm';
    return out;
}

}  // namespace platform::terminal
