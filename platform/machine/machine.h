#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/pc/pc.h"
#include "platform/speaker/speaker.h"

// The stand-in PC switched on and off, on a host that whoever runs it made: the runner for a
// program, a test fixture, a tool or a benchmark. It knows no backend.
namespace platform {

// What the machine is, beside its host: the adapter that detection finds, the console's text
// mode at start, and the file that receives what the speaker plays.
struct MachineSetup {
    int adapter = graph::vga;
    int textMode = textmode::c80;
    std::optional<speaker::SoundFile> soundFile;
};

// The machine on `host` while this lives. Its start is the machine as a program finds it: the
// host set, the keyboard buffer empty, the graphics kit as before initGraph on the adapter, the
// console in its text mode, the speaker silent with its sound file. Its end closes the host
// and empties the keyboard buffer. One at a time.
class Machine {
public:
    explicit Machine(std::unique_ptr<Host> host, MachineSetup setup = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
};

}  // namespace platform
