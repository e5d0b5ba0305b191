#pragma once

// For the build's tools, which draw with the kit and take the picture instead of showing it.

#include <initializer_list>
#include <memory>
#include <optional>

#include "platform/host/host.h"
#include "platform/machine/machine.h"

namespace tools {

// Shows nothing and takes no keys: a key wait ends the program (code 3), and the kit's
// surface is there to be read. Time passes at once, or as it does on the wall with RealClock.
template <typename TimeSource = platform::VirtualClock>
class OffscreenHost : public platform::Host {
public:
    platform::Clock& clock() override { return clock_; }
    void poll() override {}
    void waitInput() override { throw platform::ProgramExit{platform::exitcode::keysUsedUp}; }
    void waitUntil(platform::Millis t) override { clock_.waitUntil(t); }
    bool openGraphics(const platform::Surface&) override { return true; }
    void closeGraphics() override {}

private:
    TimeSource clock_;
};

// Stops a drawing routine at its first key wait, by throwing PictureDrawn: by then its
// picture is complete, and nothing has erased it yet.
struct PictureDrawn {};
class PictureHost final : public OffscreenHost<> {
public:
    void waitInput() override { throw PictureDrawn{}; }
};

// Starts `machine` on a PictureHost and runs the steps, a program's start-up and a drawing
// routine, until one of them waits for a key; false if none did. The kit's surface then holds
// the picture, while the machine runs.
inline bool drawUntilKeyWait(std::optional<platform::Machine>& machine,
                             std::initializer_list<void (*)()> steps) {
    machine.emplace(std::make_unique<PictureHost>());
    try {
        for (const auto step : steps) step();
    } catch (const PictureDrawn&) {
        return true;
    }
    return false;
}

}  // namespace tools
