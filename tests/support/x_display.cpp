/*
 * Acts on an X server through the one Xlib connection that XServer holds: it finds windows by
 * walking the window tree, reads their place and pixels, and changes focus or sends messages. When
 * the connection could not be opened, the methods return an empty result instead of calling Xlib.
 * Requests on windows that may vanish at any moment run under ErrorsIgnored, because Xlib's
 * default error handler ends the process. Waiting is done by polling. Key presses go through the
 * xdotool program and not through this connection.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

namespace testsupport {
namespace {

// A window that goes away between two requests is no error of the caller's. Only while our
// own requests run: a program under test in this process keeps its own error handler.
class ErrorsIgnored {
public:
    // Xlib has one error handler for the whole process, not one for each display, so the previous
    // one is kept to be put back.
    explicit ErrorsIgnored(Display* d) : display_(d), previous_(XSetErrorHandler(ignore)) {}
    ~ErrorsIgnored() {
        XSync(display_, False);  // the errors of our requests arrive while we still ignore them
        XSetErrorHandler(previous_);
    }
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    XErrorHandler previous_;
};

// Depth first, the way the window tree is laid out; only windows that are mapped count.
Window search(Display* d, Window w, const std::function<bool(Window)>& matches) {
    XWindowAttributes attributes{};
    // The attributes are asked for only when the window matches. IsViewable also requires every
    // ancestor to be mapped. A match that is not viewable does not end the search: its children
    // are still looked at.
    if (matches(w) && XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable)
        return w;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = search(d, children[i], matches);
        // Xlib allocates the list and the caller frees it; it is null for a window without
        // children.
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

void writePpm(const Screenshot& shot, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    // A binary PPM is this short text header followed by the raw RGB bytes, top row first. That is
    // how `rgb` is laid out already, so the pixels go out in one write.
    out << "P6\n" << shot.width << ' ' << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
}

// DISPLAY is read here and not again, so it must be set before the object is made. A failed
// connection leaves display_ null.
XServer::XServer() : display_(XOpenDisplay(nullptr)) {}

XServer::~XServer() {
    if (!display_) return;
    // This has to happen while the connection is open. The server destroys our window when the
    // connection closes, but the property on the root window could stay behind and name a window
    // that is gone.
    pretendAWindowManager(false);
    XCloseDisplay(display_);
}

unsigned long XServer::findWindow(const std::string& title) {
    if (!display_) return 0;
    const ErrorsIgnored quiet(display_);
    // The name's bytes, whatever its encoding says (a message box's is UTF-8, not Latin-1).
    return search(display_, DefaultRootWindow(display_), [&](Window w) {
        XTextProperty name{};
        if (!XGetWMName(display_, w, &name) || !name.value) return false;
        // Format 8 means that the value is a string of bytes; its length is taken from nitems and
        // not from a terminator.
        const bool match =
            name.format == 8 &&
            title == std::string_view(reinterpret_cast<const char*>(name.value), name.nitems);
        XFree(name.value);
        return match;
    });
}

unsigned long XServer::windowOf(long pid) {
    if (!display_) return 0;
    const ErrorsIgnored quiet(display_);
    const Atom property = XInternAtom(display_, "_NET_WM_PID", False);
    return search(display_, DefaultRootWindow(display_), [&](Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, property, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) != Success ||
            !data)
            return false;
        // Xlib hands over items of format 32 as longs, which have 64 bits on 64-bit Linux, so the
        // value is read as a long. The format and the count are checked before the value is read.
        const bool match = format == 32 && count == 1 && *reinterpret_cast<long*>(data) == pid;
        XFree(data);
        return match;
    });
}

unsigned long XServer::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const unsigned long w = findWindow(title)) return w;
        // The time is checked after the look, so a timeout of zero still looks once. Without a
        // connection there is nothing to wait for, and the call returns at once.
        if (!display_ || std::chrono::steady_clock::now() >= end) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool XServer::waitForFocus(unsigned long window, std::chrono::milliseconds timeout) {
    if (!display_) return false;
    const ErrorsIgnored quiet(display_);
    // The focus may be None (0) or PointerRoot instead of a real window. Neither can be walked up
    // from, so both end the loop, as the root window does. A window that vanishes on the way
    // counts as not inside, and the next poll asks for the focus again.
    auto inside = [&](Window w) {
        // Up the tree from the focus window: SDL may focus a child of its top-level window.
        while (w != 0 && w != PointerRoot && w != DefaultRootWindow(display_)) {
            if (w == window) return true;
            Window root, parent, *children = nullptr;
            unsigned count = 0;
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
    if (!display_) return std::nullopt;
    const ErrorsIgnored quiet(display_);
    XWindowAttributes a{};
    Window child = 0;
    int x = 0, y = 0;
    // The position in the attributes is relative to the parent window, so the window's own corner
    // (0, 0) is translated to root coordinates instead. The size is the one without the border.
    if (!XGetWindowAttributes(display_, window, &a) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Area{x, y, a.width, a.height};
}

std::optional<Screenshot> XServer::grab(const Area& a) {
    if (!display_ || a.width <= 0 || a.height <= 0) return std::nullopt;
    const ErrorsIgnored quiet(display_);
    // XDestroyImage is a macro: it cannot be named as the deleter itself.
    const auto destroy = [](XImage* i) { XDestroyImage(i); };
    const std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display_, DefaultRootWindow(display_), a.x, a.y, unsigned(a.width),
                  unsigned(a.height), AllPlanes, ZPixmap),
        destroy);
    // An area that reaches beyond the screen ends here: the server refuses the request, the error
    // is ignored and no image comes back.
    if (!image) return std::nullopt;
    Screenshot s{a.width, a.height, std::vector<std::uint8_t>(3 * std::size_t(a.width) * a.height)};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image.get(), x, y);
            // The same layout as Screenshot::at() reads: three bytes a pixel, with no padding
            // between rows.
            const std::size_t i = 3 * (std::size_t(y) * a.width + x);
            // A 24-bit TrueColor screen: the masks are those of 0xRRGGBB.
            s.rgb[i] = std::uint8_t((p & image->red_mask) >> 16);
            // For a pixel 0x12AB34 the green mask leaves 0xAB00, and the shift makes that 0xAB.
            s.rgb[i + 1] = std::uint8_t((p & image->green_mask) >> 8);
            s.rgb[i + 2] = std::uint8_t(p & image->blue_mask);
        }
    return s;
}

std::optional<Screenshot> XServer::wholeScreen() {
    if (!display_) return std::nullopt;
    const int screen = DefaultScreen(display_);
    return grab({0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)});
}

bool XServer::askToClose(unsigned long window) {
    if (!display_) return false;
    const ErrorsIgnored quiet(display_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With no event mask, the server delivers the message to the client that created the window,
    // and that client decides what to do. True means that the message was sent, not that the
    // window closed or was still there.
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &e) != 0;
    XSync(display_, False);
    return sent;
}

bool XServer::pretendAWindowManager(bool there) {
    if (!display_) return false;
    const Window root = DefaultRootWindow(display_);
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    // A nonzero manager_ records that the pretence is on, so repeating a call in either direction
    // changes nothing.
    if (there && !manager_) {
        manager_ = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
        // By the window manager convention (EWMH), the root window names a child window and that
        // child names itself in the same property. A program that checks both can tell a live
        // manager from a property left behind.
        for (const Window on : {root, Window(manager_)})
            XChangeProperty(display_, on, check, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&manager_), 1);
    } else if (!there && manager_) {
        // The property goes first, so that it does not name a destroyed window in between.
        XDeleteProperty(display_, root, check);
        XDestroyWindow(display_, manager_);
        manager_ = 0;
    }
    // Waits until the server has handled the requests, so a program started after this call finds
    // the new state.
    XSync(display_, False);
    return true;
}

bool XServer::focusNothing() {
    if (!display_) return false;
    const ErrorsIgnored quiet(display_);
    // With the focus at None the server discards key events until a new focus is set.
    XSetInputFocus(display_, None, RevertToNone, CurrentTime);
    XSync(display_, False);
    return true;
}

// The arguments pass through sh as they stand, and a missing xdotool counts as a failure like any
// other.
bool xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

void typeInto(unsigned long window, const std::string& keys) {
    // xdotool fails when the window has gone before the key's release was sent, as it does
    // after the key that ends the program; the release is then made apart, so that the
    // next window does not find the key held.
    if (!xdotool("key --window " + std::to_string(window) + " " + keys)) xdotool("keyup " + keys);
}

}  // namespace testsupport
