/*
 * Takes SDL's pixel size first and returns it unless the window is on X11 and the server answers
 * with its own.
 */
#include "platform/host/window/window_size.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::window {

PixelSize shownSize(SDL_Window* window) {
    PixelSize told;
    SDL_GetWindowSizeInPixels(window, &told.w, &told.h);
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version from the caller, so it is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return told;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                      &depth))
        return told;
    return {int(w), int(h)};
}

}  // namespace platform::window
