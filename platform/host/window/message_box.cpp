#include <SDL.h>

#include <string>

#include "platform/host/window/window_host.h"

namespace platform {

void showMessageBox(const std::string& title, std::string_view message) {
    // With no display named SDL would try its drivers one by one, for nothing.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return;
    const std::string text(message);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace platform
