/*
 * Finds a window by its title, waits until it is shown or focused, and copies screen pixels, all
 * over the one display connection opened by the constructor. Both waits poll: they ask the server,
 * compare a steady clock with the deadline and sleep a millisecond. A caller passes the window
 * number to the focus and area queries, and the area to the pixel copy. Without a connection,
 * every query returns its empty result at once.
 */
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <thread>

namespace e2e {
namespace {

// Depth first, the way the window tree is laid out; only windows that are mapped count.
Window search(Display* d, Window w, const std::string& title) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool match = title == name;
        XFree(name);
        // A title match that is not viewable falls through to the children, so a later poll can
        // still find this window once it is mapped.
        if (match && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = search(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

// A window that goes away between two requests is no error of the caller's.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::XServer() : display_(XOpenDisplay(nullptr)) {
    // The handler is process-wide and outlives this object. Xlib's default one would exit the
    // program when a window vanishes between requests; with this one the failed call just returns
    // zero or null.
    if (display_) XSetErrorHandler(ignoreErrors);
}

XServer::~XServer() {
    if (display_) XCloseDisplay(display_);
}

unsigned long XServer::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    if (!display_) return 0;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looking before checking the deadline gives even a zero timeout one full search.
        if (const Window w = search(display_, DefaultRootWindow(display_), title)) return w;
        if (std::chrono::steady_clock::now() >= end) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool XServer::waitForFocus(unsigned long window, std::chrono::milliseconds timeout) {
    if (!display_) return false;
    auto inside = [&](Window w) {
        // Up the tree from the focus window: SDL may focus a child of its top-level window.
        while (w != 0 && w != PointerRoot && w != DefaultRootWindow(display_)) {
            if (w == window) return true;
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            // A window destroyed during the walk counts as not focused, and the next poll starts
            // again from the new focus.
            if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            w = parent;
        }
        return false;
    };
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        if (inside(focus)) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::optional<Area> XServer::area(unsigned long window) {
    XWindowAttributes a{};
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, so the window's own corner (0, 0) is
    // translated to root coordinates instead.
    if (!display_ || !XGetWindowAttributes(display_, window, &a) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Area{x, y, a.width, a.height};
}

std::optional<Screenshot> XServer::grab(const Area& a) {
    if (!display_ || a.width <= 0 || a.height <= 0) return std::nullopt;
    // XDestroyImage is a macro: it cannot be named as the deleter itself.
    const auto destroy = [](XImage* i) { XDestroyImage(i); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display_, DefaultRootWindow(display_), a.x, a.y, unsigned(a.width),
                  unsigned(a.height), AllPlanes, ZPixmap),
        destroy);
    // An area reaching past the root window's edge makes the request fail, which ends here as no
    // screenshot.
    if (!image) return std::nullopt;
    Screenshot s{a.width, a.height, std::vector<std::uint8_t>(3 * std::size_t(a.width) * a.height)};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image.get(), x, y);
            // Rows are packed without padding: at width 640, pixel (2, 1) starts at byte 3 * (640
            // + 2) = 1926.
            const std::size_t i = 3 * (std::size_t(y) * a.width + x);
            // A 24-bit TrueColor screen: the masks are those of 0xRRGGBB.
            s.rgb[i] = std::uint8_t((p & image->red_mask) >> 16);
            // A pixel 0xAA5500 is stored as the bytes 0xAA, 0x55, 0x00.
            s.rgb[i + 1] = std::uint8_t((p & image->green_mask) >> 8);
            s.rgb[i + 2] = std::uint8_t(p & image->blue_mask);
        }
    return s;
}

}  // namespace e2e
