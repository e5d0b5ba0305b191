#include "platform/runner/runner.h"
#include "talven/icons.h"
#include "talven/show/show.h"

int main() {
    return platform::runProgram({platform::ProgramNeeds::Screen::graphics, "Talven", false,
                                 LUMENTA_APP_ID, talven::windowIcons()},
                                talven::runShow);
}
