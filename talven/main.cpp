#include "platform/host/program.h"
#include "talven/shell/shell.h"

int main() { return platform::runProgram(platform::Program::lesson, talven::runShow); }
