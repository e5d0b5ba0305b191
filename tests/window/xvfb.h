#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A private X server for the window tests: started on a display number it picks itself,
// stopped when the fixture ends. DISPLAY points at it meanwhile.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

// The whole screen of the X server in DISPLAY (xwd, converted by ImageMagick).
std::optional<Screenshot> takeScreenshot();

// The top-level window called `title`, 0 when there is none.
unsigned long findWindow(const std::string& title);
// What a window manager sends when the user clicks the window's close button.
bool askToClose(unsigned long window);
// Takes the keyboard focus away from every window.
bool focusNothing();
// Runs xdotool with `args` against DISPLAY; true when it succeeded.
bool xdotool(const std::string& args);
