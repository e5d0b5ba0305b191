/*
 * Derives a DOS attribute byte and a writability verdict from a host file's mode bits, owner and
 * filesystem. attributesOf() relies on writability(), which asks onReadOnlyMedium() first.
 */
#include "platform/dos/attributes.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/state.h"

namespace dos {

bool onReadOnlyMedium(int fd) {
    struct statvfs fs {};
    // A failed query counts as a writable medium.
    return state().host.statvfs(fd, &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

Writability writability(int dirFd, const std::string& name, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return Writability::writable;
    // Tested before the mode bits, so a file without write permission here is protectedMedium, not
    // readOnly.
    if (onReadOnlyMedium(dirFd)) return Writability::protectedMedium;
    if ((st.st_mode & S_IWUSR) == 0) return Writability::readOnly;
    if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0)
        return Writability::writable;
    if (errno == EROFS) return Writability::protectedMedium;
    if (errno != EACCES) return Writability::writable;  // the open will tell
    return st.st_uid == ::geteuid() ? Writability::readOnly : Writability::protectedMedium;
}

std::uint8_t attributesOf(int dirFd, const std::string& name, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return attrDirectory;
    // Every file counts as changed since the last backup, as a fresh copy would.
    std::uint8_t attr = attrArchive;
    // A protected medium does not set the read-only bit, so such a file shows only the archive
    // attribute.
    if (writability(dirFd, name, st) == Writability::readOnly) attr |= attrReadOnly;
    return attr;
}

}  // namespace dos
