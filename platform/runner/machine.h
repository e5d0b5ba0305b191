#pragma once

#include <memory>

#include "platform/host/host.h"

// For the build's tools and benchmarks, which drive the kit on a host of their own instead of
// running a program through runProgram.
namespace platform {

// Starts the machine on `host` with the default machine settings: the same start as a run's
// (the keyboard buffer empty, the kit as before initGraph on a VGA, the console in 80x25
// colour text, the speaker silent and writing no sound file).
void startMachine(std::unique_ptr<Host> host);

}  // namespace platform
