// The desktop's row for a graphics program: a window.
#include <unistd.h>

#include "platform/host/window/window_host.h"
#include "platform/runner/backends.h"
#include "platform/speaker/speaker.h"

namespace platform {

// The program's text phases go to the terminal it was started from, or, started with none
// (from the desktop's menu), into the window. Decided once, at start: either standard stream
// on a terminal means someone can read and answer there.
// Constant-initialised, so that the sets may copy it before main.
constinit const Backend windowRow{
    "desktop",
    [](const Settings& settings, const ProgramNeeds& needs, const TextScreen& page) {
        const bool startedFromATerminal = isatty(0) || isatty(1);
        return makeWindowHost(
            {needs.title, needs.appId, needs.icons, !startedFromATerminal, settings.speech}, page,
            speaker::playback());
    },
    onThisMachine};

}  // namespace platform
