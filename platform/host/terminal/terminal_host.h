#pragma once

#include <memory>
#include <string_view>

#include "platform/host/host.h"

namespace platform {
// The text console full screen in the user's terminal (the installer).
// `page` is the console's, which the host shows at its waits. Where standard output is no
// terminal the host cannot start; `without` says how the machine runs without one.
std::unique_ptr<Host> makeTerminalHost(const TextScreen& page, std::string_view without = {});
}  // namespace platform
