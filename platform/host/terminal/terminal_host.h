#pragma once

#include <memory>

#include "platform/host/host.h"

namespace platform {
// The text console full screen in the user's terminal (the installer).
// `page` is the console's, which the host shows at its waits.
std::unique_ptr<Host> makeTerminalHost(const TextScreen& page);
}  // namespace platform
