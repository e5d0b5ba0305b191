#include "platform/runner/backends.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/host/web/web_host.h"
#else
#include <unistd.h>

#include "platform/host/headless/headless_host.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/host/window/window_host.h"
#endif
#include "platform/speaker/speaker.h"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__

// Built for a web page, the page is the host: the page's query never names another.
const std::array table = {
    Backend{"web",
            [](const Settings&, const ProgramNeeds& needs, const TextScreen& page) {
                return makeWebHost(needs.title, page, speaker::playback());
            },
            // A web page has no folder for snapshots (its test harness reads the canvas) and
            // nothing to install; the page stays, with what the program left on it.
            {.snapshots = nullptr,
             .disks = nullptr,
             .noFilesIn = "a web page",
             .ended = &webProgramEnded}},
};

#else

// Decided once, at start: either standard stream on a terminal means someone can read and
// answer there.
bool startedFromATerminal() { return isatty(0) || isatty(1); }

constexpr BackendTraits onThisMachine{
    .snapshots = &withSnapshots, .disks = &startDos, .noFilesIn = {}, .ended = nullptr};

const std::array table = {
    Backend{"desktop",
            // A text program has the terminal to itself; a graphics one gets a window, and its
            // text phases go to the terminal it was started from, or, started with none (from
            // the desktop's menu), into the window.
            [](const Settings&, const ProgramNeeds& needs, const TextScreen& page) {
                if (needs.screen == ProgramNeeds::Screen::text)
                    return makeTerminalHost(page, "LUMENTA_HOST=headless runs without one");
                return makeWindowHost(
                    {needs.title, needs.appId, needs.icons, !startedFromATerminal()}, page,
                    speaker::playback());
            },
            onThisMachine},
    Backend{"headless",
            [](const Settings& settings, const ProgramNeeds&, const TextScreen&) {
                return makeHeadlessHost(settings.keys, "LUMENTA_KEYS");
            },
            onThisMachine},
};

#endif

}  // namespace

std::span<const Backend> backends() { return table; }

const Backend& backendNamed(std::string_view name) {
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const Backend& b) { return b.name == name; });
    if (name.empty()) return table.front();
    if (it == table.end()) throw std::logic_error("no backend \"" + std::string(name) + "\"");
    return *it;
}

}  // namespace platform
