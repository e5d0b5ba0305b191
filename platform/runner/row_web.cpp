// Built for a web page, the page is the host: the page's query never names another.
#include "platform/host/web/web_host.h"
#include "platform/runner/backends.h"
#include "platform/speaker/speaker.h"

namespace platform {

// Constant-initialised, so that the sets may copy it before main.
constinit const Backend webRow{
    "web",
    [](const Settings&, const ProgramNeeds& needs, const TextScreen& page) {
        return makeWebHost(needs.title, page, speaker::playback());
    },
    // A web page has no folder for snapshots (its test harness reads the
    // canvas) and nothing to install; the page stays, with what the program
    // left on it.
    {.snapshots = nullptr, .disks = nullptr, .noFilesIn = "a web page", .ended = &webProgramEnded}};

}  // namespace platform
