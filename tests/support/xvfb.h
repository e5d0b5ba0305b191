#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace testsupport {

// A private X server for the window tests: started on a display number it picks itself,
// stopped at the end of the object's life. DISPLAY points at it meanwhile.
// The server's one screen: its size in pixels and its density.
struct XvfbScreen {
    int width = 1024, height = 768;
    int dpi = 96;
};

class Xvfb {
public:
    // With `framebufferDir`, the server keeps its screen in a file there (screenFile()), in
    // X window dump form, that a reader can map and look at without asking the server.
    explicit Xvfb(const std::filesystem::path& framebufferDir = {}, XvfbScreen screen = {});
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }
    std::filesystem::path screenFile() const { return framebufferDir_ / "Xvfb_screen0"; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::filesystem::path framebufferDir_;
};

// One of our desktop programs in a window on the X server in DISPLAY, silent: no audio
// device, no host setting of the environment's.
ChildProcess startInWindow(const std::vector<std::string>& argv,
                           const std::filesystem::path& outputDir,
                           const std::vector<std::string>& env = {}, Input input = Input::devNull);

}  // namespace testsupport
