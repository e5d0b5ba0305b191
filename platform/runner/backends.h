#pragma once

// Private to the runner: the one place that knows the backends.

#include <memory>

#include "platform/host/host.h"
#include "platform/runner/runner.h"
#include "platform/runner/runner_testing.h"

namespace platform {

// The backend of `settings.host` for `needs`; `page` is the console's, for the hosts that show
// text. Throws std::runtime_error when the backend cannot start (no terminal, say).
std::unique_ptr<Host> makeBackend(const Settings& settings, const ProgramNeeds& needs,
                                  const TextScreen& page);

// The end of the program, after its host is closed or when none opened (a bad setting): for a
// backend whose surroundings outlive the program.
void programEnded(int code);

}  // namespace platform
