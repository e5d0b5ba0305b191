#pragma once

#include <cstdint>

#include "platform/dos/dos.h"

namespace dos {

// A host disk as DOS figures of 512-byte sectors: the smallest cluster (up to 64 sectors)
// that keeps the cluster counts in 16 bits, the counts capped, so the product of sectors per
// cluster, bytes per sector and clusters stays below 2 GB like DOS's report of a large disk.
DiskFree diskFreeOf(std::uint64_t freeBytes, std::uint64_t totalBytes);

}  // namespace dos
