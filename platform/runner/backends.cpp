#include "platform/runner/backends.h"

#include "platform/host/headless/headless_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/host/window/window_host.h"

namespace platform {

std::unique_ptr<Host> makeBackend(const Settings& settings, const ProgramNeeds& needs,
                                  const TextScreen& page) {
    switch (settings.host) {
    case HostKind::headless:
        return makeHeadlessHost(settings.keys);
    case HostKind::desktop:
        // A text program has the terminal to itself; a graphics one gets a window, and its
        // text phases go to the terminal it was started from.
        if (needs.screen == ProgramNeeds::Screen::text) return makeTerminalHost(page);
        return makeWindowHost(needs.title, page);
    }
    return nullptr;
}

}  // namespace platform
