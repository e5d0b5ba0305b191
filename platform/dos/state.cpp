/*
 * Builds the process-wide DOS state and gives access to it. startWith drops the earlier handles,
 * listings and drives, fills the drive table from the setup, opens the mapped folders as roots,
 * and last derives the current drive and directory from the working folder. defaultDrives only
 * proposes a table; its folders are opened once startWith is given them.
 */
#include "platform/dos/state.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/clock/clock.h"
#include "platform/dos/confined_walk.h"
#include "platform/dos/handles.h"
#include "platform/dos/host_path.h"

namespace dos {

HostSeams realHostSeams() {
    return HostSeams{
        [](int fd, void* data, std::size_t size) { return ::read(fd, data, size); },
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::close(fd); },
        [](int fd, struct statvfs* out) { return ::fstatvfs(fd, out); },
        [](int dirFd, mode_t mode) {
            // O_TMPFILE takes a directory, so "." stands for dirFd itself; without O_EXCL the
            // nameless file can still be linked to a name later.
            return ::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        },
        [](int fd, off_t at, off_t length) {
            return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, at, length);
        },
        // The machine's one wall clock, which the lesson's time of day reads too.
        [] { return platform::wallTime(); },
    };
}

std::shared_ptr<const Top> openRoot(const Drive& drive) {
    auto top = openTop(drive.folder.string());
    return top ? std::make_shared<const Top>(std::move(*top)) : nullptr;
}

State& state() {
    static State instance;
    return instance;
}

std::vector<DriveSetup> defaultDrives(const std::filesystem::path& programFile, const char* home) {
    // One floppy drive shows as A: and B:, as DOS shows a single drive twice.
    std::vector<DriveSetup> drives{{'A', programFile.parent_path()},
                                   {'B', programFile.parent_path()}};
    if (home && *home) drives.push_back({'C', home});
    return drives;
}

void startWith(const StartSetup& setup) {
    State& st = state();
    closeAllHandles();
    st.listings.forget();
    st.drives = {};
    for (const auto& d : setup.drives) {
        // Clearing bit 20h makes lower case upper: 'c' (63h) becomes 'C' (43h), slot 2. A repeated
        // letter overwrites the earlier folder.
        char letter = static_cast<char>(d.letter & ~0x20);
        if (letter < 'A' || letter > 'Z') continue;
        Drive& drive = st.drives[static_cast<std::size_t>(letter - 'A')];
        drive.mapped = true;
        drive.folder = d.folder.is_absolute() ? d.folder : setup.workingFolder / d.folder;
    }
    // Opened now, once: whatever becomes of a folder's name later, its drives stay there.
    for (Drive& drive : st.drives) {
        if (!drive.mapped) continue;
        // Paths are compared as written: with the default drives A: opens the folder and B: shares
        // its root. A failed open leaves root null and the drive mapped.
        for (const Drive& other : st.drives)
            if (&other != &drive && other.root && other.folder == drive.folder)
                drive.root = other.root;
        if (!drive.root) drive.root = openRoot(drive);
    }
    st.version = setup.version;
    st.programFile = setup.programFile;

    if (auto here = locate(setup.workingFolder.string())) {
        st.currentDrive = here->drive;
        // Only as deep as DOS can keep.
        auto& dirs = st.drives[here->drive].currentDir;
        for (const auto& c : here->components) {
            dirs.push_back(c);
            // The joined length is tested after the push, so the part that goes over is taken off
            // again and an ancestor of the working folder remains.
            if (joinDirs(dirs).size() > maxDirectoryLength) {
                dirs.pop_back();
                break;
            }
        }
        return;
    }
    st.currentDrive = 2;
    // Index 2 is C:. Without it the lowest mapped letter is taken; with none mapped it stays 2.
    if (st.drives[2].mapped) return;
    for (std::uint8_t d = 0; d < driveLetters; ++d)
        if (st.drives[d].mapped) {
            st.currentDrive = d;
            return;
        }
}

}  // namespace dos
