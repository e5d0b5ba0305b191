#pragma once

#include <memory>

#include "platform/host/host.h"
#include "platform/host/settings.h"

namespace platform {
// The text console full screen in the user's terminal (the installer).
std::unique_ptr<Host> makeTerminalHost(const Settings& settings);
}  // namespace platform
