/*
 * Turns host byte counts into a DOS cluster layout by doubling the cluster size, then dividing and
 * rounding down.
 */
#include "platform/dos/free_space.h"

#include <algorithm>

namespace dos {
namespace {

constexpr std::uint64_t sectorSize = 512;
constexpr std::uint64_t maxSectorsPerCluster = 64;
constexpr std::uint64_t maxClusters = 0xFFFF;

}  // namespace

DiskFree diskFreeOf(std::uint64_t freeBytes, std::uint64_t totalBytes) {
    std::uint64_t perCluster = 1;
    // For 1 GiB, 32 sectors would give 65536 clusters, one too many, so it ends at 64 with 32768.
    while (perCluster < maxSectorsPerCluster &&
           totalBytes / (perCluster * sectorSize) > maxClusters)
        perCluster *= 2;
    std::uint64_t clusterSize = perCluster * sectorSize;
    std::uint64_t total = std::min(totalBytes / clusterSize, maxClusters);
    // Capped by the total, so free never exceeds it.
    std::uint64_t free = std::min(freeBytes / clusterSize, total);
    return DiskFree{static_cast<std::uint16_t>(perCluster), static_cast<std::uint16_t>(free),
                    static_cast<std::uint16_t>(sectorSize), static_cast<std::uint16_t>(total)};
}

}  // namespace dos
