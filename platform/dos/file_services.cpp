// 3Ch create, 3Dh open, 3Fh read, 40h write, 3Eh close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/handles.h"
#include "platform/dos/host_path.h"
#include "platform/dos/replacement.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

// CX is 16 bits: one call moves at most this much.
constexpr std::size_t maxTransfer = 0xFFFF;

constexpr std::array<int, 3> hostAccess{O_RDONLY, O_WRONLY, O_RDWR};

constexpr mode_t fileMode = 0666, programMode = 0777;  // both narrowed by the umask

// A file just opened, taken into the handle table.
// A file being created (`replacing` set) is seen by no one else until its close: its writes
// may wait behind.
Handle keep(Handle slot, files::Fd fd, const struct stat& st, std::uint8_t access,
            bool writeProtected, Replacement replacing = {}, bool created = false) {
    FileBuffers buffers;
    buffers.behind = created;
    state().handles[slot] =
        OpenFile{std::move(fd),        st.st_dev,          st.st_ino, access, writeProtected,
                 std::move(replacing), std::move(buffers), false};
    return slot;
}

// Another handle's read ahead of the file `file` is given back before it is written to.
std::uint16_t settleOthers(const OpenFile& file) {
    for (auto& other : state().handles)
        if (other && &*other != &file && other->device == file.device && other->inode == file.inode)
            if (auto rc = settle(other->buffers, other->fd.get()); rc != ok) return rc;
    return ok;
}

// 0 when what the name holds now may be replaced by a new file; `keepMode` then has the
// permissions the new file keeps (those of a file the name held itself).
std::uint16_t mayReplace(const HostPath& target, mode_t& keepMode) {
    const Target& t = target.target;
    if (!S_ISREG(t.st.st_mode)) return accessDenied;
    switch (writability(t.dir.fd(), t.name, t.st)) {
        case Writability::readOnly:
            return accessDenied;
        case Writability::protectedMedium:
            return writeProtected;
        case Writability::writable:
            break;
    }
    // A file open now stays as its reader sees it (a copy onto itself).
    if (isOpen(t.st.st_dev, t.st.st_ino)) return accessDenied;
    struct stat own {};
    if (::fstatat(target.dir.fd(), target.entry.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0)
        return fromErrno(errno);
    if (S_ISREG(own.st_mode)) keepMode = own.st_mode & 0777;
    return ok;
}

// Opens the entry for `flags` without following a link and without waiting (a FIFO swapped
// in since the look); only a regular file is taken.
std::uint16_t openRegular(const Target& t, int flags, files::Fd& fd, struct stat& st) {
    fd.reset(::openat(t.dir.fd(), t.name.c_str(),
                      flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // A regular file never answers ENXIO or ENODEV: a FIFO without a reader, or a device.
    if (!fd && (errno == ENXIO || errno == ENODEV)) return accessDenied;
    if (!fd) return fromErrno(errno);
    if (::fstat(fd.get(), &st) != 0) return fromErrno(errno);
    if (!S_ISREG(st.st_mode)) return accessDenied;
    const int status = ::fcntl(fd.get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return fromErrno(errno);
    return ok;
}

}  // namespace

std::uint16_t createFile(std::string_view path, std::uint8_t attr, Handle& handle) {
    HostPath target;
    if (auto rc = resolve(path, false, target); rc != ok) return rc;
    if ((attr & (attrVolume | attrDirectory)) != 0) return accessDenied;
    if (target.leaf != LeafState::found && target.leaf != LeafState::missing) return accessDenied;
    auto slot = freeHandle();
    if (!slot) return tooManyOpenFiles;
    const int dir = target.dir.fd();
    if (onReadOnlyMedium(dir)) return writeProtected;

    struct stat dirSt {};
    if (::fstat(dir, &dirSt) != 0) return fromErrno(errno, Missing::path);
    // A file being made under the name counts as open.
    if (isBeingMade(dirSt.st_dev, dirSt.st_ino, target.entry)) return accessDenied;
    const bool program = names::isExecutableName(target.dos.leaf);
    mode_t keepMode = 0;
    if (target.leaf == LeafState::found) {
        if (auto rc = mayReplace(target, keepMode); rc != ok) return rc;
    }

    files::Fd fd;
    Replacement replacing;
    files::Fd dirCopy(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (!dirCopy) return fromErrno(errno);
    if (auto rc = Replacement::make(std::move(dirCopy), target.entry,
                                    program ? programMode : fileMode, fd, replacing);
        rc != ok)
        return rc;

    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fromErrno(errno);
    mode_t mode = keepMode ? keepMode : st.st_mode & 0777;
    if (program) mode |= (mode & 0444) >> 2;  // executable wherever readable
    if (attr & attrReadOnly) mode &= ~mode_t{0222};
    if (mode != (st.st_mode & 07777) && ::fchmod(fd.get(), mode) != 0) return fromErrno(errno);

    handle = keep(*slot, std::move(fd), st, 2, false, std::move(replacing), true);
    return ok;
}

std::uint16_t openFile(std::string_view path, std::uint8_t access, Handle& handle) {
    std::uint8_t mode = access & 0x07;
    std::uint8_t sharing = (access >> 4) & 0x07;
    if (mode > 2 || (access & 0x08) != 0 || sharing > 4) return invalidAccessCode;

    HostPath target;
    if (auto rc = resolve(path, false, target); rc != ok) return rc;
    // A link that leads out of the drive is not there, as its listing does not show it.
    if (target.leaf != LeafState::found) return fileNotFound;
    const Target& t = target.target;
    // Directories, and host devices and pipes, which DOS would not know as files.
    if (!S_ISREG(t.st.st_mode)) return accessDenied;
    auto slot = freeHandle();
    if (!slot) return tooManyOpenFiles;

    const bool writing = mode != 0;
    bool onProtected = false;
    if (writing) {
        switch (writability(t.dir.fd(), t.name, t.st)) {
            case Writability::readOnly:
                return accessDenied;
            // On a write-protected disk the file opens all the same; its writes fail.
            case Writability::protectedMedium:
                onProtected = true;
                break;
            case Writability::writable:
                break;
        }
    }
    files::Fd fd;
    struct stat st {};
    auto rc = openRegular(t, onProtected ? O_RDONLY : hostAccess[mode], fd, st);
    if (rc == writeProtected && writing && !onProtected) {
        onProtected = true;
        rc = openRegular(t, O_RDONLY, fd, st);
    }
    if (rc != ok) return rc;

    handle = keep(*slot, std::move(fd), st, mode, onProtected);
    return ok;
}

std::uint16_t readFile(Handle handle, std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    OpenFile* file = openedFile(handle);
    if (!file) return invalidHandle;
    if (file->access == 1) return accessDenied;
    const std::uint16_t rc = bufferedRead(
        file->buffers, file->fd.get(), buffer.first(std::min(buffer.size(), maxTransfer)), count);
    // The services cannot tell which file a program copies into: every file being made now
    // may miss what this read did not give, so none of them replaces a file.
    if (rc != ok) markFilesBeingMadeFailed();
    return rc;
}

std::uint16_t writeFile(Handle handle, std::span<const std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    OpenFile* file = openedFile(handle);
    if (!file) return invalidHandle;
    if (file->access == 0) return accessDenied;
    if (file->writeProtected) return writeProtected;
    const int fd = file->fd.get();
    if (auto rc = settleOthers(*file); rc != ok) return rc;
    const std::size_t size = std::min(buffer.size(), maxTransfer);
    if (size == 0) {
        // DOS cuts or extends the file to the current position on a write of no bytes.
        if (auto rc = settle(file->buffers, fd); rc != ok) {
            file->failed = true;
            return rc;
        }
        off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at < 0 || ::ftruncate(fd, at) != 0) {
            file->failed = true;
            return fromErrno(errno);
        }
        return ok;
    }
    const std::uint16_t rc = bufferedWrite(file->buffers, fd, buffer.first(size), count);
    if (rc != ok || count < size) file->failed = true;
    return rc;
}

std::uint16_t closeFile(Handle handle) {
    OpenFile* file = openedFile(handle);
    if (!file) return invalidHandle;
    auto& host = state().host;
    // What waits behind goes to the host first; a write of it that fails is a failed write.
    std::uint16_t flushed = finish(file->buffers, file->fd.get());
    if (flushed != ok) file->failed = true;
    // A copy closed first: where the host writes at the close (a network share), a write it
    // could not finish shows here, while the old file can still be kept. Linux frees the
    // descriptor even when close reports an error; EINTR is no failure.
    if (file->replacing.pending() && flushed == ok) {
        const int copy = ::fcntl(file->fd.get(), F_DUPFD_CLOEXEC, 0);
        if (copy < 0 || (host.close(copy) != 0 && errno != EINTR)) {
            flushed = fromErrno(errno);
            file->failed = true;
        }
    }
    // A created file takes its name now; failing that, or where it failed on the way, the name
    // keeps what it had.
    const std::uint16_t placed =
        file->replacing.commit(file->fd.get(), file->failed ? Placing::discard : Placing::replace);
    int fd = file->fd.release();
    state().handles[handle].reset();
    if (host.close(fd) != 0 && errno != EINTR && placed == ok && flushed == ok)
        return fromErrno(errno);
    return flushed != ok ? flushed : placed;
}

}  // namespace dos
