#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/names.h"

// The textual half of path resolution: a DOS path, the current drive and the drive's own
// current directory become a drive and a canonical list of 8.3 components. No host access.
namespace dos {

// The longest directory part DOS keeps ("X:\" + 63 + NUL fills its 67-byte current directory).
inline constexpr std::size_t maxDirectoryLength = 63;

struct ParsedPath {
    std::uint8_t drive = 0;              // 0 = A
    std::vector<names::EntryName> dirs;  // from the root, "." and ".." already applied
    names::EntryName leaf;               // empty: the path names the directory `dirs`
};

struct ParseInput {
    std::string_view path;
    std::uint8_t currentDrive = 0;
    // The current directory of every drive, as its components, indexed by drive (parsePath
    // takes the one of the drive the path names; a drive beyond the span starts at its root).
    std::span<const std::vector<names::EntryName>> currentDirs;
    bool wildcards = false;  // the last component may be a pattern (4Eh)
};

// 0 and `out` filled, or pathNotFound for a path DOS refuses: an empty path, a misplaced
// colon, an empty component ("A\\B"), ".." above the root, a forbidden character, or a
// directory part longer than DOS keeps. Whether the drive exists is not checked here.
std::uint16_t parsePath(const ParseInput& in, ParsedPath& out);

// "DIR\SUB" from the components (no drive, no leading backslash).
std::string joinDirs(const std::vector<names::EntryName>& dirs);

}  // namespace dos
