// The desktop's row for a graphics program: a window.
#include <unistd.h>

#include "platform/host/window/window_host.h"
#include "platform/runner/backends.h"
#include "platform/speaker/speaker.h"

namespace platform {

namespace {

// Either standard stream on a terminal means someone can read and answer there.
bool startedFromATerminal() { return isatty(0) || isatty(1); }

// Started with no terminal (from the desktop's menu), a message that ends the program before
// its window is up would go only to a journal: it is shown in a box too.
void complainInABox(const ProgramNeeds& needs, std::string_view message) {
    if (!startedFromATerminal()) showMessageBox(needs.title, message);
}

constexpr BackendTraits onTheDesktop = [] {
    BackendTraits traits = onThisMachine;
    traits.complain = &complainInABox;
    return traits;
}();

}  // namespace

// The program's text phases go to the terminal it was started from, or, started with none
// (from the desktop's menu), into the window. Decided once, at start.
// Constant-initialised, so that the sets may copy it before main.
constinit const Backend windowRow{
    "desktop",
    [](const Settings& settings, const ProgramNeeds& needs, const TextScreen& page) {
        return makeWindowHost(
            {needs.title, needs.appId, needs.icons, !startedFromATerminal(), settings.speech}, page,
            speaker::playback());
    },
    onTheDesktop};

}  // namespace platform
