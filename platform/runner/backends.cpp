#include "platform/runner/backends.h"

#ifdef __EMSCRIPTEN__
#include "platform/host/web/web_host.h"
#else
#include "platform/host/headless/headless_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/host/window/window_host.h"
#endif
#include "platform/speaker/speaker.h"

namespace platform {

std::unique_ptr<Host> makeBackend(const Settings& settings, const ProgramNeeds& needs,
                                  const TextScreen& page) {
#ifdef __EMSCRIPTEN__
    // Built for a web page, the page is the host: the query string never names another.
    (void)settings;
    return makeWebHost(needs.title, page, speaker::playback());
#else
    switch (settings.host) {
    case HostKind::headless:
        return makeHeadlessHost(settings.keys, "LUMENTA_KEYS");
    case HostKind::desktop:
        // A text program has the terminal to itself; a graphics one gets a window, and its
        // text phases go to the terminal it was started from.
        if (needs.screen == ProgramNeeds::Screen::text) return makeTerminalHost(page, "LUMENTA_HOST=headless runs without one");
        return makeWindowHost(needs.title, page, speaker::playback());
    }
    return nullptr;
#endif
}

void programEnded(int code) {
#ifdef __EMSCRIPTEN__
    webProgramEnded(code);  // the page stays, with what the program left on it
#else
    (void)code;
#endif
}

}  // namespace platform
