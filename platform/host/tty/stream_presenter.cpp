/*
 * Forwards console text to a descriptor until the page is found changed without output, then
 * switches for good to showing the page itself. consoleOutput() and screenChanged() both end by
 * recording the page, and that record is what the next screenChanged() compares with. After the
 * switch, changed cells are painted at once, or nothing is sent until finish() writes the rows.
 * The page is read by reference, so it must be up to date before each call; after finish() nothing
 * more is sent.
 */
#include "platform/host/tty/stream_presenter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host/tty/colour_map.h"
#include "platform/host/tty/curses_screen.h"

namespace platform {
namespace {

// No real cell equals this, since a cell fills only the low 16 bits: 'A' with attribute 07h is
// 0741h.
constexpr std::uint32_t notShown = 0xFFFFFFFF;

// Console control codes in a stream: what a terminal gets, and what plain text keeps.
struct Control {
    char code;
    std::string_view tty, plain;
};
// Plain output drops CR, so CR LF becomes a bare LF.
constexpr std::array<Control, 4> controls = {{
    {'\r', "\r", ""},
    {'\n', "\n", "\n"},
    {'\a', "\a", ""},
    {'\b', "\b", ""},
}};

std::string cursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

StreamPresenter::StreamPresenter(const TextScreen& page, int fd)
    : page_(page), fd_(fd), tty_(isatty(fd) != 0) {
    if (tty_) colours_ = terminal::terminfoColours(fd);
}

void StreamPresenter::consoleOutput(std::string_view cp437) {
    if (phase_ == Phase::stream) {
        std::string out;
        for (char c : cp437) {
            auto control = std::find_if(controls.begin(), controls.end(),
                                        [c](const Control& k) { return k.code == c; });
            if (control != controls.end())
                out += tty_ ? control->tty : control->plain;
            else
                out += cp437::toUtf8(std::uint8_t(c));
        }
        send(out);
    } else if (phase_ == Phase::paintInPlace) {
        paintChanges();
    }
    // Takes in what this output did to the page, so that the next screenChanged() does not mistake
    // it for a full-screen operation.
    remember();
}

void StreamPresenter::screenChanged() {
    // The first call has no record to compare with, so it only makes one.
    if (phase_ == Phase::stream && seen_) {
        const Seen before = std::move(*seen_);
        remember();
        if (!(before == *seen_)) startPage();
        return;
    }
    if (phase_ == Phase::paintInPlace) paintChanges();
    remember();
}

void StreamPresenter::finish() {
    switch (phase_) {
        case Phase::stream:
        case Phase::done:
            break;
        case Phase::paintInPlace: {
            paintChanges();
            const TextScreen& s = page_;
            send("\x1b[0m" + cursorTo(s.cursorY, s.cursorX));
            break;
        }
        case Phase::paintAtFinish:
            paintRows(!tty_);
            break;
    }
    phase_ = Phase::done;
}

void StreamPresenter::remember() {
    const TextScreen& s = page_;
    Seen now{s.mode, s.columns, s.rows, {s.winLeft, s.winTop, s.winRight, s.winBottom}, {}};
    // Two bytes a cell, visible part only: 80 by 25 gives 4000 bytes. The cursor is not recorded,
    // so moving it alone never ends streaming.
    now.page.assign(s.page.begin(), s.page.begin() + s.columns * s.rows * 2);
    seen_ = std::move(now);
}

// From now on the terminal shows the whole page: painted in place when it has room for it,
// else (and on plain output) written out at the end, row after row.
void StreamPresenter::startPage() {
    const TextScreen& s = page_;
    winsize ws{};
    const bool room =
        tty_ && ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col >= s.columns && ws.ws_row >= s.rows;
    if (!room) {
        phase_ = Phase::paintAtFinish;
        return;
    }
    phase_ = Phase::paintInPlace;
    // The terminal is about to be cleared; an empty record makes paintChanges() send every cell.
    shown_.clear();
    send("\x1b[0m\x1b[H\x1b[2J");
    paintChanges();
}

void StreamPresenter::paintChanges() {
    const TextScreen& s = page_;
    const auto cells = std::size_t(s.columns) * std::size_t(s.rows);
    // The count alone is not enough: 80 by 25 and 40 by 50 both have 2000 cells.
    if (shown_.size() != cells || shownColumns_ != s.columns) {
        shown_.assign(cells, notShown);
        shownColumns_ = s.columns;
    }
    std::string out;
    std::optional<terminal::CellStyle> style;
    int nextX = -1, nextY = -1;  // where the terminal's cursor stands after the last cell
    for (int y = 0; y < s.rows; ++y)
        for (int x = 0; x < s.columns; ++x) {
            const std::uint8_t ch = s.charAt(x, y), attr = s.attrAt(x, y);
            const std::uint32_t cell = std::uint32_t(ch) | std::uint32_t(attr) << 8;
            std::uint32_t& shown = shown_[std::size_t(y * s.columns + x)];
            if (shown == cell) continue;
            shown = cell;
            // Neighbouring changed cells need no move. A new row always gets one, so nothing
            // depends on the terminal wrapping at its edge.
            if (x != nextX || y != nextY) out += cursorTo(y, x);
            const terminal::CellStyle st = terminal::styleFor(attr, colours_);
            if (style != st) out += terminal::sgrFor(st, colours_);
            style = st;
            out += cp437::toUtf8(ch);
            nextX = x + 1;
            nextY = y;
        }
    // A cursor move without a changed cell sends nothing here; finish() places the cursor in the
    // end.
    if (out.empty()) return;
    out += "\x1b[0m" + cursorTo(s.cursorY, s.cursorX);
    send(out);
}

// The page's rows up to the cursor's, so that the prompt follows on the cursor's row. Plain
// output has no cursor to place: it gets every row up to the last one with something on it.
void StreamPresenter::paintRows(bool plain) {
    const TextScreen& s = page_;
    auto blankRow = [&](int y) {
        for (int x = 0; x < s.columns; ++x)
            if (s.charAt(x, y) != ' ' && s.charAt(x, y) != 0) return false;
        return true;
    };
    std::string out;
    if (plain) {
        int last = s.rows - 1;
        while (last >= 0 && blankRow(last)) --last;
        for (int y = 0; y <= last; ++y) {
            std::string row;
            for (int x = 0; x < s.columns; ++x) row += char(s.charAt(x, y));
            // The explicit length keeps the NUL in the set. On a blank row npos + 1 is 0, so the
            // whole row goes and an empty line remains.
            row.erase(row.find_last_not_of(std::string_view(" \0", 2)) + 1);
            out += cp437::toUtf8(row) + '\n';
        }
        send(out);
        return;
    }
    const int cursorRow = std::clamp(s.cursorY, 0, s.rows - 1);
    out = "\x1b[0m\x1b[H\x1b[2J";
    for (int y = 0; y <= cursorRow; ++y) {
        // Unset for each row because the reset at the row's end cancels the style before it.
        std::optional<terminal::CellStyle> style;
        for (int x = 0; x < s.columns; ++x) {
            const terminal::CellStyle st = terminal::styleFor(s.attrAt(x, y), colours_);
            if (style != st) out += terminal::sgrFor(st, colours_);
            style = st;
            out += cp437::toUtf8(s.charAt(x, y));
        }
        // Reset before the line end: a scrolling terminal fills the new row with the colour
        // in force.
        out += "\x1b[0m";
        out += y < cursorRow ? "\r\n" : "\r";
    }
    // Relative, because the rows may have scrolled. Column 0 is skipped, as terminals take a count
    // of 0 as 1.
    if (s.cursorX > 0) out += "\x1b[" + std::to_string(s.cursorX) + 'C';
    send(out);
}

// Continues after a partial write or an interrupting signal; on any other failure the rest is
// dropped without report.
void StreamPresenter::send(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(std::size_t(n));
    }
}

}  // namespace platform
