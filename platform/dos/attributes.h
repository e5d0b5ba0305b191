#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// What DOS sees of a host file: its attribute byte and whether its medium takes writes. The
// file is named by a directory descriptor and an entry in it that is not a link.
namespace dos {

// A folder on a read-only host filesystem is a write-protected disk.
bool onReadOnlyMedium(int fd);

enum class Writability {
    writable,
    readOnly,         // the read-only attribute
    protectedMedium,  // as on a write-protected disk: opens in every mode, writes fail
};

// The read-only attribute is the missing write permission of the file's owner, judged by the
// mode bits as well as by the host for one's own files (so it holds for root, whom the host
// lets write anything). A file of someone else's that this user may not write is on media
// this user cannot write, as is every file of a read-only filesystem.
Writability writability(int dirFd, const std::string& name, const struct stat& st);

std::uint8_t attributesOf(int dirFd, const std::string& name, const struct stat& st);

}  // namespace dos
