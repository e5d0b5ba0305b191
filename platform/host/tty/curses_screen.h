#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/tty/colour_map.h"
#include "platform/host/tty/terminal_charset.h"

struct screen;  // ncurses' SCREEN

namespace platform::terminal {

// The few ncurses calls the terminal host makes, in one file: ncurses' macros (move, erase,
// columns, lines...) must not meet the rest of the code.
//
// Opening puts the terminal full screen on the alternate screen, characters unechoed and
// unbuffered, on standard output and input; closing (or the destructor, or an ending signal,
// through terminal_restore) puts it back. A terminal without an alternate screen is cleared
// instead, the cursor left on its first row, so that no frame of the program lingers there.
// A terminal that cannot place the cursor is not opened. Characters go in the encoding of the
// user's character type (terminal_charset); a terminal that can switch its meta mode is asked
// to send Alt as Esc before the key, and given its mode back at the end.
class CursesScreen {
public:
    CursesScreen();
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    enum class Failure { none, unknownType, noCursorAddressing };

    bool open() const { return open_; }
    Failure failure() const { return failure_; }  // why it is not open
    void close();

    int colours() const { return colours_; }  // 16, 8, or 0 for none
    const Charset& charset() const { return charset_; }
    // Whether Alt was asked to come as Esc: a byte from 80h up is then never Alt.
    bool metaSwitched() const { return metaSwitched_; }
    int columns() const;
    int rows() const;
    void resize(int rows, int columns);

    void erase();
    void put(int y, int x, std::uint8_t cp437, const CellStyle& style);
    void text(int y, int x, std::string_view ascii);  // cut at the right edge
    void cursor(int y, int x, bool visible);
    void refresh();

private:
    ::screen* screen_ = nullptr;
    bool open_ = false;
    Failure failure_ = Failure::none;
    std::string clearOnClose_;  // where there is no alternate screen to leave
    std::string metaOnClose_;   // the meta mode as it was
    bool metaSwitched_ = false;
    Charset charset_;
    int colours_ = 0;
};

// The number of colours the terminal on `fd` has by its terminfo entry (16, 8 or 0); 8 when
// the terminal type is unknown.
int terminfoColours(int fd);

}  // namespace platform::terminal
