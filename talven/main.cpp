#include "platform/runner/runner.h"
#include "talven/shell/shell.h"

int main() { return platform::runProgram({platform::ProgramNeeds::Screen::graphics, "talven"}, talven::runShow); }
