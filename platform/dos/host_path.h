#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/names.h"
#include "platform/dos/path_parse.h"
#include "platform/dos/unique_fd.h"

// The host half of path resolution: a parsed DOS path becomes directory descriptors inside
// the drive's folder, matching each component without case against the folder's entries.
// Every step opens one name below a descriptor already inside the drive, never following a
// link on the way: links are read and followed here, by the same rules, and only while they
// stay inside the drive. A folder swapped for a link meanwhile makes the step fail; it never
// leads outside.
namespace dos {

std::optional<std::string> realPath(const std::string& path);

// True when `path` is `root` or lies below it (both real paths).
bool isInside(std::string_view path, std::string_view root);

// The host path a descriptor stands for now (messages and tests only: never opened again).
std::optional<std::string> pathOfDescriptor(int fd);

// The drive's root: its real path and a descriptor of it. 0, invalidDrive for a drive not in
// the table, or driveNotReady for a folder that is missing or unreadable.
struct DriveRoot {
    std::string path;
    std::string named;  // the folder as the drive table names it (it may lead through links)
    UniqueFd fd;
};
std::uint16_t openDriveRoot(std::uint8_t drive, DriveRoot& root);

// The host entries of the directory `dirFd` and their DOS names, in name order (those DOS
// can spell). nullopt: it cannot be listed (errno set).
struct DirEntry {
    std::string hostName;
    names::EntryName dosName;
};
std::optional<std::vector<DirEntry>> listEntries(int dirFd);

// The host entry of `dirFd` that DOS knows as `entry`: an entry spelt so (in any case) wins,
// then the first in name order whose 8.3 cut is `entry`. nullopt: none (errno ENOENT), or the
// directory cannot be listed (errno set).
std::optional<std::string> findEntry(int dirFd, const names::EntryName& entry);

// A directory of a drive, as the chain of directory descriptors from the drive's root; links
// and ".." are followed against the chain, so they never climb above the root.
struct DirChain {
    // The drive's folder, as a real path and as the table names it: an absolute link target
    // under either stays inside the drive.
    std::string rootPath, rootNamed;
    std::vector<UniqueFd> dirs;    // dirs[0] is the root; back() the directory itself

    int fd() const { return dirs.back().get(); }
};

// Where a host name leads inside the drive: the directory and name of the entry itself,
// after any links (neither is a link), with what fstatat saw of it.
struct Target {
    DirChain dir;
    std::string name;
    struct stat st {};
};

enum class Follow { found, missing, escaped, failed };

// Follows `hostName` from the directory at the end of `chain` (which stays as it is). found:
// `out` is where it leads; missing: it, or a link's target, does not exist (a dangling link
// counts as escaped); escaped: it leads out of the drive, or round in circles; failed: errno.
Follow follow(const DirChain& chain, const std::string& hostName, Target& out);

enum class LeafState {
    none,     // the path names a directory (no last component)
    pattern,  // the last component has wildcards; not looked up
    missing,  // no such entry: `entry` is the name to make it under in `dir`
    found,    // `entry` is the host name in `dir`, `target` where it leads, inside the drive
    escaped,  // the entry is a symbolic link that leads out of the drive or nowhere
};

struct HostPath {
    ParsedPath dos;
    DirChain dir;           // the directory `dos.dirs`
    LeafState leaf = LeafState::none;
    std::string entry;
    Target target;          // found only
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
