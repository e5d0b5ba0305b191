#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/window/xvfb.h"

struct _XDisplay;  // Xlib's Display

namespace e2e {

// Where a window lies on the root window, in root pixels.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// One connection to the X server in DISPLAY, for as long as the object lives: polling
// through it costs no connection set-up per look.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The top-level window called `title` once it is mapped, 0 if none is within `timeout`.
    unsigned long waitForWindow(const std::string& title, std::chrono::milliseconds timeout);
    // Whether `window` (or a window inside it) has the keyboard focus within `timeout`.
    bool waitForFocus(unsigned long window, std::chrono::milliseconds timeout);
    std::optional<Area> area(unsigned long window);
    // The pixels of `a` as the root window shows them, 0xRRGGBB.
    std::optional<Screenshot> grab(const Area& a);

private:
    ::_XDisplay* display_ = nullptr;
};

}  // namespace e2e
