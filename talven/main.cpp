#include "platform/runner/runner.h"
#include "talven/show/show.h"

int main() {
    return platform::runProgram({platform::ProgramNeeds::Screen::graphics, "talven"},
                                talven::runShow);
}
