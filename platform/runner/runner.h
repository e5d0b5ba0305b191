#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/host/icon.h"

// What a program sees of the runner: how it is run and how it ends. The host behind it stays
// the runner's.
namespace platform {

// What a program needs of the machine; the runner picks the host that gives it.
struct ProgramNeeds {
    enum class Screen { graphics, text };
    Screen screen = Screen::text;  // what the program mostly shows
    std::string title;             // its name on the desktop (a window's title)
    bool disks = false;            // the DOS services over the machine's drive table
    std::string appId{};           // the desktop's id of the program (its desktop entry's)
    std::span<const Icon> icons{}; // its icon, in a few sizes
};

// Runs a program on the stand-in PC: reads the machine settings (a bad value: one line on
// standard error, exit code 2), builds the host, starts each module with what it needs,
// runs `body`, and closes the host on every ending. Returns the exit code.
int runProgram(const ProgramNeeds& needs, const std::function<void()>& body);

// Ends the program from wherever it stands: runProgram closes the host and returns `code`.
[[noreturn]] void endProgram(int code);

}  // namespace platform
