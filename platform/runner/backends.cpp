#include "platform/runner/backends.h"

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "platform/host/web/web_host.h"
#else
#include "platform/host/headless/headless_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/host/window/window_host.h"
#endif
#include "platform/speaker/speaker.h"

namespace platform {

#ifndef __EMSCRIPTEN__
namespace {
// Decided once, at start: either standard stream on a terminal means someone can read and
// answer there.
bool startedFromATerminal() { return isatty(0) || isatty(1); }
}  // namespace
#endif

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
        // text phases go to the terminal it was started from, or, started with none (from the
        // desktop's menu), into the window.
        if (needs.screen == ProgramNeeds::Screen::text) return makeTerminalHost(page, "LUMENTA_HOST=headless runs without one");
        return makeWindowHost({needs.title, needs.appId, needs.icons, !startedFromATerminal()},
                              page, speaker::playback());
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
