#pragma once

#include <sys/statvfs.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dos/confined_walk.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_buffers.h"
#include "platform/dos/listing_cache.h"
#include "platform/dos/names.h"
#include "platform/dos/replacement.h"
#include "platform/files/files.h"

// The process-wide state of the DOS services: the drive table, the handles, the version, and
// the seams through which the services reach the host (so tests can fill a disk or stop the
// clock). One struct, reset by startWith().
namespace dos {

inline constexpr std::size_t driveLetters = 26;
// DOS's default handle table: 20 handles, of which 0 to 4 are the predefined devices.
inline constexpr std::size_t handleCount = 20;
inline constexpr std::size_t firstUserHandle = 5;

struct Drive {
    bool mapped = false;
    std::filesystem::path folder;  // absolute; the drive's root
    // The folder, opened once; drives of the same folder (A: and B:) share it.
    std::shared_ptr<const Top> root;
    std::vector<names::EntryName> currentDir;  // from the root
};

struct OpenFile {
    files::Fd fd;
    dev_t device = 0;
    ino_t inode = 0;
    std::uint8_t access = 0;      // 0 read, 1 write, 2 both, as opened
    bool writeProtected = false;  // opened for writing on a read-only medium: writes fail with 150
    Replacement replacing;        // made by create: the name it takes at close
    FileBuffers buffers;
    // A read, write, reservation or close failed while the file was made: it does not take its
    // name, which keeps what it had.
    bool failed = false;
};

struct HostSeams {
    std::function<ssize_t(int fd, void* data, std::size_t size)> read;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    // Closes a descriptor (the services close a copy of a created file's first, to hear of a
    // write the host could not finish while the old file can still be kept).
    std::function<int(int fd)> close;
    std::function<int(int fd, struct statvfs* out)> statvfs;
    // A new file with no name in the folder `dirFd` (O_TMPFILE), read and write; -1 and errno
    // where the filesystem has none.
    std::function<int(int dirFd, mode_t mode)> openNameless;
    // Reserves `length` bytes of the file from `at` without changing its size (fallocate);
    // -1 and errno where the disk is full or the filesystem cannot.
    std::function<int(int fd, off_t at, off_t length)> reserve;
    std::function<timespec()> now;  // the wall clock (local time is taken from it)
};

HostSeams realHostSeams();

struct State {
    std::array<Drive, driveLetters> drives;
    std::uint8_t currentDrive = 2;
    Version version;
    std::filesystem::path programFile;  // host path of the running program
    std::array<std::optional<OpenFile>, handleCount> handles;
    HostSeams host = realHostSeams();
    std::vector<std::vector<std::uint8_t>> spareBuffers;  // of closed files, for the next
    ListingCache listings;  // the folders' names, kept while nothing else can change them
};

State& state();

// The drive's folder opened as a walk's top; nullptr where it is missing or cannot be opened.
std::shared_ptr<const Top> openRoot(const Drive& drive);

}  // namespace dos
