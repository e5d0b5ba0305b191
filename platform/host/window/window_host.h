#pragma once

#include <memory>

#include "platform/host/host.h"
#include <string>

namespace platform {
// Graphics in an SDL2 window with keyboard and audio; text phases on the terminal (the lesson).
// `title` names the window; `page` is the console's, which the text phases show; `sound` is
// what the speaker plays.
std::unique_ptr<Host> makeWindowHost(std::string title, const TextScreen& page,
                                     SoundStream& sound);
}  // namespace platform
