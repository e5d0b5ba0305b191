// 19h current drive, 0Eh select disk, 47h current directory, 4408h removable, 36h free space.
#include <sys/statvfs.h>

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/free_space.h"
#include "platform/dos/host_path.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

// DOS's LASTDRIVE default is E:.
constexpr std::uint8_t minLastDrive = 5;

constexpr std::uint16_t invalidDriveAx = 0x0F;

// A drive number of 47h, 4408h and 36h (0 = default, 1 = A) as 0 = A; nullopt beyond Z:.
std::optional<std::uint8_t> numberedDrive(std::uint8_t drive) {
    if (drive == 0) return state().currentDrive;
    if (drive > driveLetters) return std::nullopt;
    return static_cast<std::uint8_t>(drive - 1);
}

bool isMapped(std::optional<std::uint8_t> drive) { return drive && state().drives[*drive].mapped; }

}  // namespace

std::uint8_t getCurrentDrive() { return state().currentDrive; }

std::uint8_t selectDisk(std::uint8_t drive) {
    State& st = state();
    // Selecting needs no disk: an empty floppy drive becomes current all the same.
    if (drive < driveLetters && st.drives[drive].mapped) st.currentDrive = drive;
    std::uint8_t last = minLastDrive;
    for (std::uint8_t d = 0; d < driveLetters; ++d)
        if (st.drives[d].mapped)
            last = std::max<std::uint8_t>(last, static_cast<std::uint8_t>(d + 1));
    return last;
}

Result getCurrentDirectory(std::uint8_t drive, std::string& path) {
    auto d = numberedDrive(drive);
    path.clear();
    if (!isMapped(d)) return {true, invalidDriveAx};
    // DOS keeps the current directory itself and answers without touching the disk.
    path = joinDirs(state().drives[*d].currentDir);
    return {};
}

Result ioctlRemovable(std::uint8_t drive) {
    auto d = numberedDrive(drive);
    if (!isMapped(d)) return {true, invalidDriveAx};
    return {false, static_cast<std::uint16_t>(*d <= 1 ? 0 : 1)};  // A: and B: are floppies
}

DiskFree getDiskFree(std::uint8_t drive) {
    auto d = numberedDrive(drive);
    DirChain root;
    if (!isMapped(d) || driveRoot(*d, root) != ok) return DiskFree{};
    struct statvfs fs {};
    if (state().host.statvfs(root.fd(), &fs) != 0) return DiskFree{};
    std::uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    return diskFreeOf(static_cast<std::uint64_t>(fs.f_bavail) * unit,
                      static_cast<std::uint64_t>(fs.f_blocks) * unit);
}

}  // namespace dos
