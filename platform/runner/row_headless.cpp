// No window, no terminal: the virtual clock and the key script.
#include "platform/host/headless/headless_host.h"
#include "platform/runner/backends.h"

namespace platform {

// Constant-initialised, so that the sets may copy it before main.
constinit const Backend headlessRow{
    "headless",
    [](const Settings& settings, const ProgramNeeds&, const TextScreen&) {
        return makeHeadlessHost(settings.keys, "LUMENTA_KEYS");
    },
    onThisMachine};

}  // namespace platform
