/*
 * Shows an error in SDL's own box, with no parent window, or silently nothing when namesADisplay()
 * is false.
 */
#include <SDL.h>

#include <string>

#include "platform/host/window/display.h"
#include "platform/host/window/window_host.h"

namespace platform {

void showMessageBox(const std::string& title, std::string_view message) {
    if (!window::Display::namesADisplay()) return;
    // The view may lack the terminating null that SDL needs.
    const std::string text(message);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace platform
