#include "platform/host/window/window_size.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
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

namespace {

// The window that `property` of `w` names, 0 when it names none.
::Window windowNamedBy(::Display* d, ::Window w, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
        return 0;
    const ::Window named = format == 32 && count == 1 ? *reinterpret_cast<::Window*>(data) : 0;
    XFree(data);
    return named;
}

}  // namespace

bool windowManaged(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    ::Display* d = info.info.x11.display;
    // The manager's own window says the same of itself: a property left by one that has gone
    // names a window that is not there, or not this.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window manager = windowNamedBy(d, DefaultRootWindow(d), check);
    if (manager == 0) return false;
    // A window that is gone is an error of the request, not of the program.
    XSync(d, False);
    auto* const before = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    const bool itself = windowNamedBy(d, manager, check) == manager;
    XSync(d, False);
    XSetErrorHandler(before);
    return itself;
}

}  // namespace platform::window
