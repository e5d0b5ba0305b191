#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "x_display.h"

namespace testsupport {

// A private Wayland compositor for the window tests: sway on its headless backend, with one
// output of `width` x `height`, no input devices and no X server, in a runtime folder of its
// own. Started as an unprivileged user when the test runs as root (a compositor refuses
// root, and needs no privilege). Every window floats at the output's top left corner,
// without borders, at the size it asks for. Stopped at the end of the object's life.
class Sway {
public:
    Sway(int width, int height);
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    // What a Wayland program needs in its environment to reach it, and nothing of X.
    std::vector<std::string> environment() const;
    // The compositor's tree of outputs and windows, as `swaymsg -t get_tree` gives it (JSON).
    std::string tree() const;
    // Runs `command` through swaymsg (a criteria and a command, as in sway's config).
    bool command(const std::string& command) const;
    // The pixels of `area` of the output, as grim takes them.
    std::optional<Screenshot> grab(const Area& area) const;

private:
    pid_t pid_ = -1;
    std::filesystem::path runtime_;
    std::string display_, ipc_;
};

}  // namespace testsupport
