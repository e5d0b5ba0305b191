#include "platform/dos/errors.h"

#include <cerrno>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/dos/dos.h"

namespace dos {
namespace {

constexpr std::array<std::pair<int, std::uint16_t>, 23> errnoTable{{
    {ENOTDIR, pathNotFound},
    {ENAMETOOLONG, pathNotFound},
    {EMFILE, tooManyOpenFiles},
    {ENFILE, tooManyOpenFiles},
    {EACCES, accessDenied},
    {EPERM, accessDenied},
    {EISDIR, accessDenied},
    {EEXIST, accessDenied},
    {ENOTEMPTY, accessDenied},
    {ETXTBSY, accessDenied},
    {EBUSY, accessDenied},
    {ELOOP, accessDenied},   // a symbolic link the services refuse to follow
    {ENOSPC, accessDenied},  // a full disk or directory when an entry is made
    {EDQUOT, accessDenied},
    {EBADF, invalidHandle},
    {EROFS, writeProtected},
    {EIO, driveNotReady},
    {ENXIO, driveNotReady},
    {ENODEV, driveNotReady},
    {ENOMEDIUM, driveNotReady},
    {ESTALE, driveNotReady},
    {ENOTCONN, driveNotReady},
    {EHOSTDOWN, driveNotReady},
}};

}  // namespace

std::uint16_t fromErrno(int error, Missing missing) {
    if (error == ENOENT) return static_cast<std::uint16_t>(missing);
    auto it = std::find_if(errnoTable.begin(), errnoTable.end(),
                           [error](const auto& row) { return row.first == error; });
    // Whatever else the host answers, DOS would have refused the call.
    return it == errnoTable.end() ? std::uint16_t{accessDenied} : it->second;
}

std::uint16_t fromReadErrno(int error) {
    return error == EIO ? std::uint16_t{accessDenied} : fromErrno(error);
}

}  // namespace dos
