#pragma once

// The stand-in PC's own types, as its programs and its modules see them: the colours, the
// text modes and the text screen, the keys, the code page, the graphics adapter's picture.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The PC's 16 colours by name, in the order of their numbers: a text attribute's foreground
// and background, and the kit's colours on its default palette (standardColours below).
namespace colour {
enum Colour : std::uint8_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    lightGray,
    darkGray,
    lightBlue,
    lightGreen,
    lightCyan,
    lightRed,
    lightMagenta,
    yellow,
    white,
};
}  // namespace colour
using colour::Colour;

// How a run of the machine ends: the exit codes of the runner and of every host.
namespace exitcode {
constexpr int ended = 0;       // the program came to its end
constexpr int failed = 1;      // it failed, or what it wrote could not be written
constexpr int badSetting = 2;  // a machine setting had a bad value: nothing ran
constexpr int keysUsedUp = 3;  // a key script was used up while the program waited for a key
}  // namespace exitcode

// What the graphics kit shows: one byte per pixel, values indexing `palette` (0xRRGGBB).
struct Surface {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels;
    std::span<const std::uint32_t> palette;
};

// The PC's 16 colours (0xRRGGBB), in the order of their numbers: the text attributes' and the
// kit's default palette.
constexpr std::array<std::uint32_t, 16> standardColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Text modes: the BIOS mode number; a mode of more than 25 rows carries the tall marker.
namespace textmode {
constexpr int bw40 = 0, c40 = 1, bw80 = 2, c80 = 3, mono = 7;
constexpr int tall = 0x100;  // c80 | tall: 80 columns, 50 rows
}  // namespace textmode

// What the text console shows: video page, mode, window, cursor, attributes.
// Positions here are 0-based screen cells; the console's interface converts.
struct TextScreen {
    static constexpr int maxColumns = 80;
    static constexpr int maxRows = 50;

    // The video page as the hardware lays it out: cells of (character, attribute), row after
    // row, `columns` cells to a row. The first 4000 bytes are what the installer saves.
    std::array<std::uint8_t, maxColumns * maxRows * 2> page{};

    int mode = textmode::c80;
    int columns = 80;
    int rows = 25;
    int cursorX = 0, cursorY = 0;                                // screen cell of the cursor
    int winLeft = 0, winTop = 0, winRight = 79, winBottom = 24;  // inclusive screen cells
    std::uint8_t attr = 0x07;
    std::uint8_t normalAttr = 0x07;

    std::uint8_t& charAt(int x, int y) { return page[(y * columns + x) * 2]; }
    std::uint8_t& attrAt(int x, int y) { return page[(y * columns + x) * 2 + 1]; }
    std::uint8_t charAt(int x, int y) const { return page[(y * columns + x) * 2]; }
    std::uint8_t attrAt(int x, int y) const { return page[(y * columns + x) * 2 + 1]; }
};

// PC key codes: an ordinary key is one code, an extended key is 0 followed by its scan code.
namespace key {
constexpr std::uint8_t backspace = 8, tab = 9, enter = 13, esc = 27;
constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77, home = 71, end = 79, pgUp = 73,
                       pgDn = 81, ins = 82, del = 83;
constexpr std::uint8_t f1 = 59;  // f1..f10 are 59..68
constexpr std::uint8_t f11 = 133, f12 = 134;
// Scan code of Alt with a letter ('a'..'z' or 'A'..'Z'); 0 for anything else. Alt-Q is 16.
constexpr std::uint8_t altScan(char letter) {
    // Scan codes of the letter keys on the PC keyboard, 'a' to 'z'.
    constexpr std::uint8_t scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'a' && letter <= 'z') return scans[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return scans[letter - 'A'];
    return 0;
}
}  // namespace key

// One PC key, as every host takes it and the key script names it: an ordinary code, or an
// extended key (0 followed by its scan code).
struct PcKey {
    bool extended = false;  // true: 0 then `code` (a scan code)
    std::uint8_t code = 0;
    bool operator==(const PcKey&) const = default;
};

// Code page 437, the PC's character set, to and from Unicode (one table, written out in cp437.cpp).
namespace cp437 {
char32_t toUnicode(std::uint8_t ch);
std::string toUtf8(std::string_view cp437);
std::string toUtf8(std::uint8_t ch);
// The code page 437 byte for a Unicode character, or '?' where it has none.
std::uint8_t fromUnicode(char32_t cp);
}  // namespace cp437

}  // namespace platform
