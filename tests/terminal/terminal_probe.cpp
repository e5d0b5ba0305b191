// A small installer-like program for the real-terminal test: a box in code page 437 and in
// colour, then every key it reads, until 'e' ends it normally (or a signal ends it).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "platform/host/host.h"
#include "platform/host/terminal/terminal_host.h"
#include "tests/support/test_machine.h"

namespace {

std::string keysRead;  // also told on standard error at the end, for runs the pane cannot show

void drawBox() {
    console::textAttr(0x07);
    for (int y = 1; y <= 25; ++y) {
        console::gotoXY(1, y);
        console::write(std::string(y == 25 ? 79 : 80, '\xB0'));  // ░, short of the last cell
    }
    console::window(10, 4, 40, 9);
    console::textAttr(0x1E);  // yellow on blue
    console::clrScr();
    console::write("\xDA" + std::string(29, '\xC4') + "\xBF");  // ┌─┐
    for (int y = 2; y <= 5; ++y) {
        console::gotoXY(1, y);
        console::write("\xB3");  // │
        console::gotoXY(31, y);
        console::write("\xB3");
    }
    console::gotoXY(3, 3);
    console::write("pid " + std::to_string(::getpid()));
    console::window(1, 12, 80, 12);
    console::textAttr(0x4F);  // white on red
    console::clrScr();
    console::write("keys:");
}

void showKeys() {
    for (;;) {
        const std::uint8_t code = console::readKey();
        if (code == 'e') throw platform::ProgramExit{0};
        std::string shown = " " + std::to_string(code);
        if (code == 0) shown += "," + std::to_string(console::readKey());
        keysRead += shown;
        console::write(shown);
    }
}

}  // namespace

// The runner's steps for this one host, so the probe needs no other host linked in.
int main() {
    testsupport::startMachine(platform::makeTerminalHost(console::screen()));
    int code = 0;
    try {
        console::start(platform::textmode::c80);
        drawBox();
        showKeys();
    } catch (const platform::ProgramExit& e) {
        code = e.code;
    }
    platform::host().finish(code);
    testsupport::stopMachine();
    std::fprintf(stderr, "probe keys:%s\n", keysRead.c_str());
    return code;
}
