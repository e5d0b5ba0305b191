#pragma once

#include <memory>
#include <vector>

#include "platform/host/host.h"

namespace platform {
// No window, no terminal: a virtual clock, and keys from a script.
std::unique_ptr<Host> makeHeadlessHost(std::vector<ScriptKey> keys);
}  // namespace platform
