#include "platform/host/tty/curses_screen.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/host/tty/terminal_restore.h"

// Last, without its function macros, and without the terminfo names we use ourselves.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#undef columns
#undef lines

namespace platform::terminal {
namespace {

constexpr int ttyFd = 1;

// The terminal's characters are in the encoding of the user's character type; the rest of the
// locale stays "C" so that nothing else in the programs changes. A locale named but not
// installed here leaves its encoding unknown: a UTF-8 one is taken as UTF-8, any other as
// ASCII, which every terminal reads alike.
void useTerminalCharacters() {
    if (std::setlocale(LC_CTYPE, "")) return;
    if (!environmentSaysUtf8() || !std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C");
}

// tputs hands its bytes to a plain function: they are gathered here.
std::string* gathered = nullptr;
int gather(int c) {
    gathered->push_back(char(c));
    return c;
}

// A terminfo string as the terminal is to get it: through tputs, so that its padding
// ("$<50>") is the delay or the pad characters it stands for, never text. Made once, at the
// start, since an ending signal writes it as it is.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (!s || s == reinterpret_cast<const char*>(-1)) return {};
    std::string out;
    gathered = &out;
    tputs(s, 1, gather);
    gathered = nullptr;
    return out;
}

// Where the terminal can switch its meta mode (terminfo's rmm), Alt comes as Esc before the
// key: xterm's own private modes are saved, the 8-bit meta mode switched off and Esc asked
// for, then put back as they were at the end; another terminal's meta mode is switched on
// again at the end.
struct MetaModes {
    std::string start, end;
};

MetaModes escapeForAlt() {
    const std::string off = capability("rmm"), on = capability("smm");
    if (off.empty()) return {};
    // "\E[?1034l": a DEC private mode, which xterm saves and restores by number.
    if (off.starts_with("\x1b[?") && off.ends_with('l')) {
        const std::string mode = off.substr(3, off.size() - 4);
        constexpr std::string_view metaSendsEscape = "1036";
        const auto csi = [](std::string_view m, char f) { return "\x1b[?" + std::string(m) + f; };
        return {csi(mode, 's') + csi(metaSendsEscape, 's') + off + csi(metaSendsEscape, 'h'),
                csi(metaSendsEscape, 'r') + csi(mode, 'r')};
    }
    return {off, on};
}

// Ctrl-S and Ctrl-Q are keys on the PC, not flow control.
void keepPcControlKeys() {
    termios t{};
    if (tcgetattr(ttyFd, &t) != 0) return;
    t.c_iflag &= ~tcflag_t(IXON);
    tcsetattr(ttyFd, TCSADRAIN, &t);
}

// Pair 0 is the terminal's default pair, set to light grey on black: xor with 7 puts that
// combination there and keeps every other one below foregrounds * 8.
short pairOf(int fg, int bg, int foregrounds) { return short((bg * foregrounds + fg) ^ 7); }

}  // namespace

CursesScreen::CursesScreen() {
    if (armed()) return;  // one terminal per process
    arm(ttyFd);
    useTerminalCharacters();
    charset_ = Charset::ofLocale();
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) {
        failure_ = Failure::unknownType;
        disarm();
        return;
    }
    if (capability("cup").empty()) {
        failure_ = Failure::noCursorAddressing;
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        disarm();
        return;
    }
    open_ = true;
    const std::string leave = capability("rmcup");
    if (leave.empty()) clearOnClose_ = capability("clear");
    const MetaModes meta = escapeForAlt();
    metaSwitched_ = !meta.start.empty();
    metaOnClose_ = meta.end;
    setLeaveSequence(capability("sgr0") + capability("cnorm") + meta.end +
                     (leave.empty() ? clearOnClose_ : leave));
    writeAll(ttyFd, meta.start);
    wrapSuspension(meta.end, meta.start);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);  // the host reads the input itself; ncurses must not wait for it
    keepPcControlKeys();
    def_prog_mode();

    if (has_colors() && start_color() != ERR) {
        const int foregrounds = COLORS >= 16 && COLOR_PAIRS >= 128 ? 16 : 8;
        if (COLORS >= 8 && COLOR_PAIRS >= foregrounds * 8) {
            colours_ = foregrounds;
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);
            for (int bg = 0; bg < 8; ++bg)
                for (int fg = 0; fg < foregrounds; ++fg)
                    if (short p = pairOf(fg, bg, foregrounds); p != 0)
                        init_pair(p, short(fg), short(bg));
        }
    }
    curs_set(1);
}

CursesScreen::~CursesScreen() { close(); }

void CursesScreen::close() {
    if (!open_) return;
    open_ = false;
    EndingSignalsHeld held;
    endwin();
    // endwin leaves the last frame on a terminal without an alternate screen.
    writeAll(ttyFd, metaOnClose_ + clearOnClose_);
    delscreen(screen_);
    screen_ = nullptr;
    disarm();
}

int CursesScreen::columns() const { return COLS; }
int CursesScreen::rows() const { return LINES; }
// What a terminal shows in the cells a resize uncovers (or keeps of those it hid) is not known:
// the next refresh clears and draws the whole screen.
void CursesScreen::resize(int r, int c) {
    resize_term(r, c);
    clearok(curscr, TRUE);
}
void CursesScreen::erase() { ::erase(); }

void CursesScreen::put(int y, int x, std::uint8_t cp437, const CellStyle& style) {
    attr_t a = A_NORMAL;
    if (style.bold) a |= A_BOLD;
    if (style.blink) a |= A_BLINK;
    if (style.reverse) a |= A_REVERSE;
    const short pair = colours_ >= 8 ? pairOf(style.fg, style.bg, colours_) : 0;
    const Glyph& g = charset_.glyph(cp437);
    auto ch = wchar_t(g.ch);
    if (g.lineDrawing) {
        // ncurses' map holds the set's character where the terminal has it, else its own
        // ASCII look-alike.
        const chtype drawn = acs_map[std::uint8_t(g.lineDrawing)];
        ch = wchar_t(drawn & A_CHARTEXT);
        a |= drawn & A_ATTRIBUTES;
    }
    const wchar_t text[2] = {ch, L'\0'};
    cchar_t cell;
    setcchar(&cell, text, a, pair, nullptr);
    mvadd_wch(y, x, &cell);  // ERR at the very last cell of the terminal is harmless: drawn
}

void CursesScreen::text(int y, int x, std::string_view ascii) {
    if (y < 0 || y >= LINES || x < 0 || x >= COLS) return;
    const std::string s(ascii.substr(0, std::size_t(COLS - x)));
    attrset(A_NORMAL);
    mvaddstr(y, x, s.c_str());
}

void CursesScreen::cursor(int y, int x, bool visible) {
    curs_set(visible ? 1 : 0);
    ::move(y, x);
}

void CursesScreen::refresh() { ::refresh(); }

int terminfoColours(int fd) {
    TERMINAL* previous = cur_term;
    int err = 0;
    int colours = 8;
    if (setupterm(nullptr, fd, &err) == OK) {
        colours = tigetnum("colors");
        del_curterm(cur_term);
    }
    set_curterm(previous);
    return colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
}

}  // namespace platform::terminal
