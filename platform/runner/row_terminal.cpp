// The desktop's row for a text program: it has the terminal to itself.
#include "platform/host/terminal/terminal_host.h"
#include "platform/runner/backends.h"

namespace platform {

// Constant-initialised, so that the sets may copy it before main.
constinit const Backend terminalRow{
    "desktop",
    [](const Settings&, const ProgramNeeds&, const TextScreen& page) {
        return makeTerminalHost(page, "LUMENTA_HOST=headless runs without one");
    },
    onThisMachine};

}  // namespace platform
