// The DOS services set up from the machine settings.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dos/dos.h"
#include "platform/runner/inside.h"

namespace platform {
namespace {

std::uint8_t versionByte(int n) { return static_cast<std::uint8_t>(std::clamp(n, 0, 255)); }

}  // namespace

void startDos(const Settings& settings) {
    std::error_code ec;
    dos::StartSetup setup;
    setup.programFile = std::filesystem::read_symlink("/proc/self/exe", ec);
    setup.workingFolder = std::filesystem::current_path(ec);
    if (settings.drives) {
        setup.drives = *settings.drives;
    } else {
        setup.drives = dos::defaultDrives(setup.programFile, std::getenv("HOME"));
    }
    setup.version = {versionByte(settings.dosMajor), versionByte(settings.dosMinor)};
    dos::startWith(setup);
    // A signal that ends the program takes the half-made copies' hidden files with it.
    armEndingCleanup();
}

}  // namespace platform
