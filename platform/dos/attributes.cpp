#include "platform/dos/attributes.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/state.h"

namespace dos {

bool onReadOnlyMedium(const std::string& hostPath) {
    struct statvfs fs {};
    return state().host.statvfs(hostPath.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

bool hasReadOnlyAttribute(const std::string& hostPath, const struct stat& st) {
    if (S_ISDIR(st.st_mode) || onReadOnlyMedium(hostPath)) return false;
    if ((st.st_mode & S_IWUSR) == 0) return true;
    return ::faccessat(AT_FDCWD, hostPath.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

std::uint8_t attributesOf(const std::string& hostPath, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return attrDirectory;
    // Every file counts as changed since the last backup, as a fresh copy would.
    std::uint8_t attr = attrArchive;
    if (hasReadOnlyAttribute(hostPath, st)) attr |= attrReadOnly;
    return attr;
}

}  // namespace dos
