#pragma once

#include <functional>

namespace platform {

enum class Program { lesson, installer };

// Runs a program on the stand-in PC: reads the settings (a bad value: one line on standard
// error, exit code 2), opens the host for `program`, starts the console, runs `body`, and
// closes the host on every ending. Returns the exit code.
int runProgram(Program program, const std::function<void()>& body);

}  // namespace platform
