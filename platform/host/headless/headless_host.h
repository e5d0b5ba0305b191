#pragma once

#include <memory>

#include "platform/host/host.h"
#include "platform/host/settings.h"

namespace platform {
// No window, no terminal: virtual clock, key script, snapshots.
std::unique_ptr<Host> makeHeadlessHost(const Settings& settings);
}  // namespace platform
