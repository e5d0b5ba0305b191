#pragma once

#include <SDL.h>

#include <span>

#include "platform/host/host.h"

// Private to the window host: the icon that a desktop shows the window by.
namespace platform::window {

// Gives `window` the largest of `icons` through SDL, and on X11 all of them at once, so that
// the desktop picks the size it shows (SDL hands X11 a single size).
void setWindowIcon(SDL_Window* window, std::span<const Icon> icons);

}  // namespace platform::window
