#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// What DOS sees of a host file: its attribute byte and whether its medium takes writes.
namespace dos {

// A folder on a read-only host filesystem is a write-protected disk.
bool onReadOnlyMedium(const std::string& hostPath);

// The read-only attribute is the host file's missing write permission, judged by the mode
// bits as well as by the host (so it holds for root, whom the host lets write anything). On
// a read-only medium the whole disk is protected instead, and no file is marked.
bool hasReadOnlyAttribute(const std::string& hostPath, const struct stat& st);

std::uint8_t attributesOf(const std::string& hostPath, const struct stat& st);

}  // namespace dos
