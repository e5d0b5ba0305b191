#include "platform/console/console.h"

#include <algorithm>
#include <string>

#include "platform/host/host.h"

namespace console {

namespace {

// The console's process-wide state: what start() puts back.
struct State {
    platform::TextScreen screen;
};

State& state() {
    // Built on first use; start() assigns a fresh value into this same object, so references to it
    // stay valid.
    static State s;
    return s;
}

using platform::TextScreen;
namespace textmode = platform::textmode;

constexpr std::uint8_t blank = ' ';
// What the hardware holds in a text page before anything is written.
constexpr std::uint8_t startAttr = platform::colour::lightGray;  // on black
// The installer saves and restores this many bytes of the page in every mode.
constexpr std::size_t savedPageBytes = 4000;

TextScreen& scr() { return state().screen; }

// A graphics mode (or anything else that is not a text mode) falls back to 80x25 colour.
int textModeOrDefault(int mode) {
    // The tall marker is set aside to test the base mode, then kept in the result: 0x103 passes as
    // 80x50 colour. A rejected mode loses it, so 0x113 becomes plain c80 with 25 rows.
    const int base = mode & ~textmode::tall;
    const bool isText = (mode & ~(textmode::tall | 0xff)) == 0 &&
                        (base == textmode::bw40 || base == textmode::c40 ||
                         base == textmode::bw80 || base == textmode::c80 || base == textmode::mono);
    return isText ? mode : textmode::c80;
}

// Sets the size only. Cells are located through `columns`, so callers must lay out the page and
// reset the window afterwards.
void setGeometry(TextScreen& s, int mode) {
    s.mode = mode;
    const int base = mode & ~textmode::tall;
    s.columns = (base == textmode::bw40 || base == textmode::c40) ? 40 : 80;
    s.rows = (mode & textmode::tall) ? 50 : 25;
}

void fullWindow(TextScreen& s) {
    s.winLeft = 0;
    s.winTop = 0;
    s.winRight = s.columns - 1;
    s.winBottom = s.rows - 1;
}

void fillCells(TextScreen& s, int y, int fromX, int toX, std::uint8_t attr) {
    for (int x = fromX; x <= toX; ++x) {
        s.charAt(x, y) = blank;
        s.attrAt(x, y) = attr;
    }
}

void scrollWindowUp(TextScreen& s) {
    const int width = s.winRight - s.winLeft + 1;
    // Going from the top down reads each row before it is overwritten. The width is doubled to
    // move attributes along with characters; a one-row window skips the loop and is only blanked.
    for (int y = s.winTop; y < s.winBottom; ++y) {
        auto* to = &s.charAt(s.winLeft, y);
        const auto* from = &s.charAt(s.winLeft, y + 1);
        std::copy(from, from + width * 2, to);
    }
    fillCells(s, s.winBottom, s.winLeft, s.winRight, s.attr);
}

void lineFeed(TextScreen& s) {
    if (s.cursorY < s.winBottom)
        ++s.cursorY;
    else
        scrollWindowUp(s);
}

// One byte of output, with the control codes the PC console acts on.
void put(TextScreen& s, std::uint8_t ch) {
    switch (ch) {
        case '\r':
            s.cursorX = s.winLeft;
            break;
        case '\n':
            // The column stays as it is, which is why writeLn() sends a carriage return too.
            lineFeed(s);
            break;
        case '\b':
            // Moves without erasing, and never back to the previous row.
            if (s.cursorX > s.winLeft) --s.cursorX;
            break;
        case '\a':
            break;  // the bell: no speaker tone from a write
        default:
            s.charAt(s.cursorX, s.cursorY) = ch;
            s.attrAt(s.cursorX, s.cursorY) = s.attr;
            // Writing the last column carries the cursor to the next row at once.
            if (++s.cursorX > s.winRight) {
                s.cursorX = s.winLeft;
                // On the window's bottom row this scrolls as soon as the last column is filled.
                lineFeed(s);
            }
    }
}

void changed() { platform::host().screenChanged(); }

}  // namespace

void start(int mode, const TextScreen* initial) {
    state() = State{};
    // The key queue lives outside State, so the reset above does not empty it.
    platform::keyQueue().clear();
    TextScreen& s = scr();
    setGeometry(s, textModeOrDefault(mode));
    if (initial) {
        s.page = initial->page;
        // Only the page and cursor come from `initial`; the clamp keeps the cursor on a screen
        // sized by `mode`.
        s.cursorX = std::clamp(initial->cursorX, 0, s.columns - 1);
        s.cursorY = std::clamp(initial->cursorY, 0, s.rows - 1);
    } else {
        for (std::size_t i = 0; i < s.page.size(); i += 2) {
            s.page[i] = blank;
            s.page[i + 1] = startAttr;
        }
        s.cursorX = s.cursorY = 0;
    }
    // Dropping bit 7 keeps blink out of the normal attribute: a cell holding 0x9f gives 0x1f.
    s.normalAttr = s.attrAt(s.cursorX, s.cursorY) & 0x7f;
    s.attr = s.normalAttr;
    fullWindow(s);
    changed();
}

int lastMode() { return scr().mode; }

void textMode(int mode) {
    TextScreen& s = scr();
    setGeometry(s, textModeOrDefault(mode));
    s.attr = s.normalAttr;
    // Fills the whole array, not just the visible rows.
    for (std::size_t i = 0; i < s.page.size(); i += 2) {
        s.page[i] = blank;
        s.page[i + 1] = s.attr;
    }
    fullWindow(s);
    s.cursorX = s.cursorY = 0;
    changed();
}

void window(int left, int top, int right, int bottom) {
    TextScreen& s = scr();
    // A window that does not fit the screen is ignored, as the PC console does.
    if (left < 1 || top < 1 || left > right || top > bottom || right > s.columns || bottom > s.rows)
        return;
    // Stored edges are 0-based and inclusive: window(1, 1, 80, 25) becomes 0, 0, 79, 24.
    s.winLeft = left - 1;
    s.winTop = top - 1;
    s.winRight = right - 1;
    s.winBottom = bottom - 1;
    s.cursorX = s.winLeft;
    s.cursorY = s.winTop;
    changed();
}

void clrScr() {
    TextScreen& s = scr();
    for (int y = s.winTop; y <= s.winBottom; ++y) fillCells(s, y, s.winLeft, s.winRight, s.attr);
    s.cursorX = s.winLeft;
    s.cursorY = s.winTop;
    changed();
}

void clrEol() {
    TextScreen& s = scr();
    fillCells(s, s.cursorY, s.cursorX, s.winRight, s.attr);
    changed();
}

void gotoXY(int x, int y) {
    TextScreen& s = scr();
    const int sx = s.winLeft + x - 1, sy = s.winTop + y - 1;
    // A position outside the window is ignored.
    if (x < 1 || y < 1 || sx > s.winRight || sy > s.winBottom) return;
    s.cursorX = sx;
    s.cursorY = sy;
    changed();
}

int whereX() { return scr().cursorX - scr().winLeft + 1; }
int whereY() { return scr().cursorY - scr().winTop + 1; }

void textColor(int colour) {
    TextScreen& s = scr();
    // Keeps background bits 4 to 6 and replaces the rest: colour 14 on 0x17 gives 0x1e.
    s.attr = std::uint8_t((s.attr & 0x70) | (colour & 0x0f));
}

void textBackground(int colour) {
    TextScreen& s = scr();
    // Blink and foreground survive: colour 1 on 0x07 gives 0x17.
    s.attr = std::uint8_t((s.attr & 0x8f) | ((colour & 0x07) << 4));
}

void textAttr(std::uint8_t attr) { scr().attr = attr; }
std::uint8_t textAttr() { return scr().attr; }

void write(std::string_view cp437) {
    TextScreen& s = scr();
    for (char c : cp437) put(s, std::uint8_t(c));
    // Sent after the page is updated, with control codes still in the bytes.
    platform::host().consoleOutput(cp437);
}

void writeChar(std::uint8_t ch) {
    const char c = char(ch);
    write(std::string_view(&c, 1));
}

void writeLn(std::string_view cp437) {
    std::string line(cp437);
    line += "\r\n";
    write(line);
}

std::span<std::uint8_t> videoPage() {
    TextScreen& s = scr();
    // A 40x25 screen fills 2000 bytes but still yields 4000; 80x50 yields 8000.
    const std::size_t size = std::max(savedPageBytes, std::size_t(s.columns * s.rows * 2));
    return {s.page.data(), size};
}

void pageWritten() { changed(); }

TextScreen& screen() { return scr(); }

}  // namespace console
