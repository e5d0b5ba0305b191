#pragma once

#include <string_view>

#include "platform/host/tty/colour_map.h"

struct screen;  // ncurses' SCREEN

namespace platform::terminal {

// The few ncurses calls the terminal host makes, in one file: ncurses' macros (move, erase,
// columns, lines...) must not meet the rest of the code.
//
// Opening puts the terminal full screen on the alternate screen, characters unechoed and
// unbuffered, on standard output and input; closing (or the destructor, or an ending signal,
// through terminal_restore) puts it back.
class CursesScreen {
public:
    CursesScreen();
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    bool open() const { return open_; }  // false: the terminal type is unknown
    void close();

    int colours() const { return colours_; }  // 16, 8, or 0 for none
    int columns() const;
    int rows() const;
    void resize(int rows, int columns);

    void erase();
    void put(int y, int x, char32_t ch, const CellStyle& style);
    void text(int y, int x, std::string_view ascii);  // cut at the right edge
    void cursor(int y, int x, bool visible);
    void refresh();

private:
    ::screen* screen_ = nullptr;
    bool open_ = false;
    int colours_ = 0;
};

// The number of colours the terminal on `fd` has by its terminfo entry (16, 8 or 0); 8 when
// the terminal type is unknown.
int terminfoColours(int fd);

}  // namespace platform::terminal
