#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/names.h"
#include "platform/dos/path_parse.h"

// The host half of path resolution: a parsed DOS path becomes a host path inside the drive's
// folder, matching each component without case against the folder's entries. Every step is
// taken on real paths (symbolic links resolved) and checked to stay inside the drive.
namespace dos {

std::optional<std::string> realPath(const std::string& path);

// True when `path` is `root` or lies below it (both real paths).
bool isInside(std::string_view path, std::string_view root);

// The drive's root as a real path: 0, invalidDrive for a drive not in the table, or
// driveNotReady for a folder that is missing or unreadable.
std::uint16_t driveRoot(std::uint8_t drive, std::string& root);

// The host entry of `hostDir` that DOS knows as `entry`: an entry spelt so (in any case) wins,
// then the first in name order whose 8.3 cut is `entry`. nullopt: none, or `hostDir` cannot
// be listed (errno set).
std::optional<std::string> findEntry(const std::string& hostDir, const names::EntryName& entry);

// The host entries of `hostDir` and their DOS names, in name order (those DOS can spell).
struct DirEntry {
    std::string hostName;
    names::EntryName dosName;
};
std::optional<std::vector<DirEntry>> listEntries(const std::string& hostDir);

enum class LeafState {
    none,     // the path names a directory (no last component)
    pattern,  // the last component has wildcards; not looked up
    missing,  // no such entry: leafPath is where it would be made
    found,    // leafPath is the entry's real path, inside the drive
    escaped,  // the entry is a symbolic link that leads out of the drive or nowhere
};

struct HostPath {
    ParsedPath dos;
    std::string root;       // real path of the drive's folder
    std::string dir;        // real path of the directory `dos.dirs`, inside root
    LeafState leaf = LeafState::none;
    std::string leafPath;
};

// Resolves a DOS path against the current drive and directories of the state. 0, or
// invalidDrive, driveNotReady, pathNotFound (a directory that is missing, is a file or leads
// out of the drive), accessDenied (a directory that cannot be listed).
std::uint16_t resolve(std::string_view path, bool wildcards, HostPath& out);

// A host path as the DOS path that leads to it: the deepest drive whose folder holds it
// (the lower letter on a tie), then its components as far as DOS can spell them and they
// lead back to the same entries. `complete` tells whether every component made it.
struct DosLocation {
    std::uint8_t drive = 0;
    std::vector<names::EntryName> components;
    bool complete = false;
};
std::optional<DosLocation> locate(const std::string& hostPath);

}  // namespace dos
