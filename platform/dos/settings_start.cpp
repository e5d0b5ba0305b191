// start(): the DOS services set up from the machine settings of the environment.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dos/dos.h"
#include "platform/dos/state.h"
#include "platform/host/settings.h"

namespace dos {
namespace {

// Clamped before the cast, which would otherwise wrap: 300 becomes 255, not 44.
std::uint8_t versionByte(int n) { return static_cast<std::uint8_t>(std::clamp(n, 0, 255)); }

}  // namespace

void start() {
    const platform::Settings& settings = platform::settings();
    std::error_code ec;
    StartSetup setup;
    // With `ec` a failure gives an empty path instead of an exception; programPath() then reports
    // no path.
    setup.programFile = std::filesystem::read_symlink("/proc/self/exe", ec);
    setup.workingFolder = std::filesystem::current_path(ec);
    // A list that is set but empty counts as given: no default drives are added. The defaults need
    // `programFile`, so it is read first.
    if (settings.drives) {
        for (const auto& d : *settings.drives) setup.drives.push_back({d.letter, d.folder});
    } else {
        setup.drives = defaultDrives(setup.programFile, std::getenv("HOME"));
    }
    setup.version = {versionByte(settings.dosMajor), versionByte(settings.dosMinor)};
    startWith(setup);
}

}  // namespace dos
