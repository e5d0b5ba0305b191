#include "platform/host/window/x11_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace platform::window {

bool waitForX(SDL_Window* window, int timeoutMs) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // An event SDL has taken already (a call of its own that pumped) is there to take too.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    ::Display* display = info.info.x11.display;
    // Events already read from the connection (by a request that waited for its reply, into
    // Xlib's queue or the one beneath it) are there to take; this also flushes our requests.
    if (XPending(display) > 0) return true;
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    ::poll(&p, 1, timeoutMs);
    return true;
}

}  // namespace platform::window
