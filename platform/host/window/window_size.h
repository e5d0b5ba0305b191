#pragma once

#include <SDL.h>

// Private to the window host: the size a window really has.
namespace platform::window {

struct PixelSize {
    int w = 0, h = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size in pixels that `window` has on the display. On X11 it is the server's: SDL takes a
// full-screen request as done and reports the screen's size, which a server without a window
// manager to carry the request out never gives the window. Elsewhere it is SDL's.
PixelSize shownSize(SDL_Window* window);

// Whether a window manager looks after `window`: on X11, one that says so on the root window
// (_NET_SUPPORTING_WM_CHECK); elsewhere always (a Wayland compositor is one).
bool windowManaged(SDL_Window* window);

}  // namespace platform::window
