#pragma once

// The one machine of a test: a test starts it on a host of its own, and it stops at
// stopMachine() or at the next start.

#include <memory>
#include <optional>

#include "platform/machine/machine.h"

namespace testsupport {

inline std::optional<platform::Machine>& testMachine() {
    // Statics end in the reverse order of their start: the host registry, started first,
    // outlives a machine still running when the test program ends.
    [[maybe_unused]] static const platform::Host& registry = platform::host();
    static std::optional<platform::Machine> machine;
    return machine;
}

inline void startMachine(std::unique_ptr<platform::Host> host, platform::MachineSetup setup = {}) {
    testMachine().reset();  // one at a time: the last one's host closes first
    testMachine().emplace(std::move(host), std::move(setup));
}

inline void stopMachine() { testMachine().reset(); }

}  // namespace testsupport
