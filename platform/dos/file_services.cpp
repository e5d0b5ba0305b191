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

namespace dos {
namespace {

// CX is 16 bits: one call moves at most this much.
constexpr std::size_t maxTransfer = 0xFFFF;

constexpr std::array<int, 3> hostAccess{O_RDONLY, O_WRONLY, O_RDWR};

constexpr mode_t fileMode = 0666, programMode = 0777;  // both narrowed by the umask

bool diskFullError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// A file just opened, taken into the handle table.
Handle keep(Handle slot, UniqueFd fd, const struct stat& st, std::uint8_t access, bool writeProtected) {
    state().handles[slot] = OpenFile{std::move(fd), st.st_dev, st.st_ino, access, writeProtected};
    return slot;
}

// 0 when the existing file may be replaced by an empty one.
std::uint16_t mayReplace(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fromErrno(errno, Missing::path);
    if (!S_ISREG(st.st_mode) || hasReadOnlyAttribute(path, st)) return accessDenied;
    // Truncating an open file would destroy it under its reader (a copy onto itself).
    if (isOpen(st.st_dev, st.st_ino)) return accessDenied;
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
    if (onReadOnlyMedium(target.dir)) return writeProtected;

    bool exists = target.leaf == LeafState::found;
    if (exists) {
        if (auto rc = mayReplace(target.leafPath); rc != ok) return rc;
    }
    bool program = names::isExecutableName(target.dos.leaf);
    int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exists ? 0 : O_EXCL);
    UniqueFd fd(::open(target.leafPath.c_str(), flags, program ? programMode : fileMode));
    if (!fd) return fromErrno(errno, Missing::path);

    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fromErrno(errno);
    if (isOpen(st.st_dev, st.st_ino)) return accessDenied;  // it changed under us
    if (::ftruncate(fd.get(), 0) != 0) return fromErrno(errno);
    mode_t mode = st.st_mode & 07777;
    if (program) mode |= (mode & 0444) >> 2;  // executable wherever readable
    if (attr & attrReadOnly) mode &= ~mode_t{0222};
    if (mode != (st.st_mode & 07777) && ::fchmod(fd.get(), mode) != 0) return fromErrno(errno);

    handle = keep(*slot, std::move(fd), st, 2, false);
    return ok;
}

std::uint16_t openFile(std::string_view path, std::uint8_t access, Handle& handle) {
    std::uint8_t mode = access & 0x07;
    std::uint8_t sharing = (access >> 4) & 0x07;
    if (mode > 2 || (access & 0x08) != 0 || sharing > 4) return invalidAccessCode;

    HostPath target;
    if (auto rc = resolve(path, false, target); rc != ok) return rc;
    if (target.leaf == LeafState::escaped) return accessDenied;
    if (target.leaf != LeafState::found) return fileNotFound;
    struct stat st {};
    if (::stat(target.leafPath.c_str(), &st) != 0) return fromErrno(errno);
    // Directories, and host devices and pipes, which DOS would not know as files.
    if (!S_ISREG(st.st_mode)) return accessDenied;
    auto slot = freeHandle();
    if (!slot) return tooManyOpenFiles;

    bool writing = mode != 0;
    // On a write-protected disk the file opens all the same; its writes fail.
    bool writeProtected = writing && onReadOnlyMedium(target.leafPath);
    if (writing && !writeProtected && hasReadOnlyAttribute(target.leafPath, st)) return accessDenied;
    int flags = O_NOFOLLOW | O_CLOEXEC;
    UniqueFd fd(::open(target.leafPath.c_str(), flags | (writeProtected ? O_RDONLY : hostAccess[mode])));
    if (!fd && errno == EROFS && writing) {
        writeProtected = true;
        fd.reset(::open(target.leafPath.c_str(), flags | O_RDONLY));
    }
    if (!fd) return fromErrno(errno);
    if (::fstat(fd.get(), &st) != 0) return fromErrno(errno);

    handle = keep(*slot, std::move(fd), st, mode, writeProtected);
    return ok;
}

std::uint16_t readFile(Handle handle, std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    OpenFile* file = openedFile(handle);
    if (!file) return invalidHandle;
    if (file->access == 1) return accessDenied;
    std::size_t size = std::min(buffer.size(), maxTransfer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(file->fd.get(), buffer.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fromErrno(errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    count = done;
    return ok;
}

std::uint16_t writeFile(Handle handle, std::span<const std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    OpenFile* file = openedFile(handle);
    if (!file) return invalidHandle;
    if (file->access == 0) return accessDenied;
    if (file->writeProtected) return writeProtected;
    int fd = file->fd.get();
    std::size_t size = std::min(buffer.size(), maxTransfer);
    if (size == 0) {
        // DOS cuts or extends the file to the current position on a write of no bytes.
        off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at < 0 || ::ftruncate(fd, at) != 0) return fromErrno(errno);
        return ok;
    }
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = state().host.write(fd, buffer.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && diskFullError(errno)) break;  // a full disk is a short count, not an error
        if (n < 0) return fromErrno(errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    count = done;
    return ok;
}

std::uint16_t closeFile(Handle handle) {
    OpenFile* file = openedFile(handle);
    if (!file) return invalidHandle;
    int fd = file->fd.release();
    state().handles[handle].reset();
    // Linux frees the descriptor even when close reports an error; EINTR is no failure.
    if (::close(fd) != 0 && errno != EINTR) return fromErrno(errno);
    return ok;
}

}  // namespace dos
