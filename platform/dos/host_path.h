#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/confined_walk.h"
#include "platform/dos/names.h"
#include "platform/dos/path_parse.h"

// DOS paths and host folders, both ways: a parsed DOS path becomes folder descriptors inside
// the drive's folder, each component found by its DOS name in the folder's listing, and a host
// path becomes the DOS path that leads to it.
namespace dos {

// The drive's root as a walk's top, opened when the services start (or, for a folder that
// was not there then, at its first use). 0, invalidDrive for a drive not in the table, or
// driveNotReady for a folder that is missing or unreadable.
std::uint16_t driveRoot(std::uint8_t drive, DirChain& out);

enum class LeafState {
    none,     // the path names a directory (no last component)
    pattern,  // the last component has wildcards; not looked up
    missing,  // no such entry: `entry` is the name to make it under in `dir`
    found,    // `entry` is the host name in `dir`, `target` where it leads, inside the drive
    escaped,  // the entry is a symbolic link that leads out of the drive or nowhere
};

struct HostPath {
    ParsedPath dos;
    DirChain dir;  // the directory `dos.dirs`
    LeafState leaf = LeafState::none;
    std::string entry;
    Target target;  // found only
};

// Resolves a DOS path against the current drive and directories of the state. 0, or
// invalidDrive, driveNotReady, pathNotFound (a directory that is missing, is a file or leads
// out of the drive), accessDenied (a directory that cannot be listed), tooManyOpenFiles.
std::uint16_t resolve(std::string_view path, bool wildcards, HostPath& out);

// A host path as the DOS path that leads to it: the deepest drive whose folder holds it
// (the lower letter on a tie), then its components as far as DOS can spell them.
// `complete` tells whether every component made it.
struct DosLocation {
    std::uint8_t drive = 0;
    std::vector<names::EntryName> components;
    bool complete = false;
};
std::optional<DosLocation> locate(const std::string& hostPath);

}  // namespace dos
