#pragma once

#include <memory>

#include "platform/host/host.h"
#include "platform/host/settings.h"

namespace platform {
// Graphics in an SDL2 window with keyboard and audio; text phases on the terminal (the lesson).
std::unique_ptr<Host> makeWindowHost(const Settings& settings);
}  // namespace platform
