/*
 * Hands a window its icon in two steps that share one validity test: the largest well-formed icon
 * goes through SDL, then, on X11, every well-formed one goes into a window property. A list with
 * no well-formed icon leaves the window as it was.
 */
#include "platform/host/window/window_icon.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::window {

void setWindowIcon(SDL_Window* window, std::span<const Icon> icons) {
    // The product is taken in std::size_t so that a large size cannot overflow int.
    const auto valid = [](const Icon& i) {
        return i.size > 0 && i.pixels.size() == std::size_t(i.size) * std::size_t(i.size);
    };
    const Icon* largest = nullptr;
    for (const Icon& i : icons)
        if (valid(i) && (!largest || i.size > largest->size)) largest = &i;
    if (!largest) return;
    // SDL only reads the pixels.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(largest->pixels.data()),
                                           largest->size, largest->size, 32, largest->size * 4,
                                           SDL_PIXELFORMAT_ARGB8888),
        &SDL_FreeSurface);
    // Without a surface only SDL's step is skipped; the X11 property is still set.
    if (picture) SDL_SetWindowIcon(window, picture.get());

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // _NET_WM_ICON: width, height and the pixels of each size in turn, as 32-bit items (which
    // Xlib takes in longs).
    std::vector<long> items;
    for (const Icon& i : icons) {
        if (!valid(i)) continue;
        items.push_back(i.size);
        items.push_back(i.size);
        for (const std::uint32_t p : i.pixels) items.push_back(long(p));
    }
    ::Display* x = info.info.x11.display;
    // This comes after SDL_SetWindowIcon so that PropModeReplace drops the single size SDL stored.
    // The length counts items, not bytes: one 16x16 icon gives 2 + 256 = 258.
    XChangeProperty(x, info.info.x11.window, XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    int(items.size()));
    // Xlib queues requests; the flush sends this one without waiting for later traffic.
    XFlush(x);
}

}  // namespace platform::window
