#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for its Display

namespace testsupport {

// Pixels as the screen shows them, row after row.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const {  // 0xRRGGBB
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// Keeps a screenshot as a PPM file, for a person to look at after a failure.
void writePpm(const Screenshot& shot, const std::filesystem::path& file);

// A rectangle of the root window, in root pixels.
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

    // The mapped top-level window called `title`, 0 when there is none.
    unsigned long findWindow(const std::string& title);
    // The mapped top-level window of process `pid` (its _NET_WM_PID), 0 when it has none.
    unsigned long windowOf(long pid);
    // The same, once it is there; 0 if it is not within `timeout`.
    unsigned long waitForWindow(const std::string& title, std::chrono::milliseconds timeout);
    // Whether `window` (or a window inside it) has the keyboard focus within `timeout`.
    bool waitForFocus(unsigned long window, std::chrono::milliseconds timeout);
    std::optional<Area> area(unsigned long window);
    // The pixels of `a` as the root window shows them.
    std::optional<Screenshot> grab(const Area& a);
    std::optional<Screenshot> wholeScreen();

    // What a window manager sends when the user clicks the window's close button.
    bool askToClose(unsigned long window);
    // Takes the keyboard focus away from every window.
    bool focusNothing();
    // Says on the root window that a window manager is there, as one does, with none to carry
    // anything out (`there`); or takes that back.
    bool pretendAWindowManager(bool there);

private:
    ::_XDisplay* display_ = nullptr;
    unsigned long manager_ = 0;  // the pretended manager's window
};

// Runs xdotool with `args` against DISPLAY; true when it succeeded.
bool xdotool(const std::string& args);
// Types `keys` (xdotool's key names) into `window`, even the key that closes it.
void typeInto(unsigned long window, const std::string& keys);

}  // namespace testsupport
