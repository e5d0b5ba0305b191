/*
 * Hands the installer's main routine to the platform's program runner.
 */
#include "install/installer.h"
#include "platform/runner/runner.h"

int main() {
    return platform::runProgram({platform::ProgramNeeds::Screen::text, "install", true},
                                install::main);
}
