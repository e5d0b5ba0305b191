#pragma once

// Private to the runner: the one place that knows the backends.

#include <memory>

#include "platform/host/host.h"
#include "platform/runner/runner.h"
#include "platform/runner/settings.h"

namespace platform {

// The backend of `settings.host` for `needs`; `page` is the console's, for the hosts that show
// text. Throws std::runtime_error when the backend cannot start (no terminal, say).
std::unique_ptr<Host> makeBackend(const Settings& settings, const ProgramNeeds& needs,
                                  const TextScreen& page);

}  // namespace platform
