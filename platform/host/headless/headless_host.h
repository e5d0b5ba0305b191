#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace platform {
// No window, no terminal: a virtual clock, and keys from a script. `script` is how the message
// of a script used up names where the keys came from.
std::unique_ptr<Host> makeHeadlessHost(std::vector<ScriptKey> keys,
                                       std::string script = "the key script");
}  // namespace platform
