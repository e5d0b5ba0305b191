#pragma once

// Private to the runner: the one place that knows the backends. A backend is one row, in a
// file of its own (row_*.cpp); everything the runner and the settings do differently for it
// follows from its row. A program links the set of rows it can run on (set_*.cpp), and so
// only the backends of those rows.

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "platform/files/files.h"
#include "platform/host/host.h"
#include "platform/runner/inside.h"
#include "platform/runner/runner.h"

namespace platform {

// What the machine has around a backend's host; null or empty where it has none.
struct BackendTraits {
    // Stands the snapshot folder in front of the host (withSnapshots).
    std::unique_ptr<Host> (*snapshots)(std::unique_ptr<Host> host, files::Fd folder,
                                       std::filesystem::path shownAs,
                                       const TextScreen& page) = nullptr;
    // Starts the DOS services over the drive table (startDos).
    void (*disks)(const Settings& s) = nullptr;
    // Where the host runs when that has no files: the key script, the snapshots, the sound
    // file and the drives are refused there, naming it ("a web page").
    std::string_view noFilesIn;
    // The end of the program, after its host is closed or when none opened (a bad setting):
    // for a host whose surroundings outlive the program.
    void (*ended)(int code) = nullptr;
    // Makes the ending signals put the sound file in place and take the temporaries with
    // them (armEndingCleanup), before the machine starts.
    void (*endingCleanup)() = nullptr;
    // Shows a message that ends the program before its host is up, besides standard error:
    // for a host whose person may not read that stream (a desktop program started from a
    // menu).
    void (*complain)(const ProgramNeeds& needs, std::string_view message) = nullptr;
};

struct Backend {
    std::string_view name;  // its LUMENTA_HOST value
    // Its host for a program of `needs`; `page` is the console's, for the hosts that show
    // text. Throws std::runtime_error when it cannot start (no terminal, say).
    std::unique_ptr<Host> (*make)(const Settings& settings, const ProgramNeeds& needs,
                                  const TextScreen& page);
    BackendTraits traits;
};

// The backends of this program, the default one first: those of the set it links, which
// hands them over at start-up (before main) with setBackends. None without a set.
std::span<const Backend> backends();
bool setBackends(std::span<const Backend> table);

// The rows.
extern const Backend windowRow;    // "desktop" for a graphics program: a window
extern const Backend terminalRow;  // "desktop" for a text program: the terminal
extern const Backend headlessRow;  // "headless": no window, no terminal, a key script
extern const Backend webRow;       // "web": the page a web build runs in

// What the machine has around a host of this machine: the snapshot folder and the drives.
inline constexpr BackendTraits onThisMachine{.snapshots = &withSnapshots,
                                             .disks = &startDos,
                                             .noFilesIn = {},
                                             .ended = nullptr,
                                             .endingCleanup = &armEndingCleanup};

// The row of `name`, one of backends(); the default one for an empty name.
const Backend& backendNamed(std::string_view name);

}  // namespace platform
