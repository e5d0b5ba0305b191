#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

// A walk over host folders that never leaves the folder it starts from (its top). Every step
// opens one name below a descriptor already inside, never following a link on the way: links
// are read and followed here, against the chain of folders walked, and only while they stay
// inside. A folder swapped for a link meanwhile makes the step fail; it never leads outside.
// The walk knows host names only: what they mean to a program is its callers' business.
namespace dos {

std::optional<std::string> realPath(const std::string& path);

// True when `path` is `root` or lies below it.
bool isInside(std::string_view path, std::string_view root);

// The folder a walk may not leave, opened once. An absolute link target under its real path,
// or under the path it was named by (which may lead through links), stays inside.
struct Top {
    std::string realPath;
    std::string named;
    files::Fd fd;
};
// nullopt when the folder is missing or cannot be opened (errno set).
std::optional<Top> openTop(const std::string& path);

// A folder inside a top, as the chain of folder descriptors from the top down. The top's own
// descriptor is lent by the Top, which outlives the chain: a walk costs no descriptor for it.
struct DirChain {
    std::string rootPath, rootNamed;
    int top = -1;
    std::vector<files::Fd> dirs;  // below the top, in order; back() the folder itself

    int fd() const { return dirs.empty() ? top : dirs.back().get(); }
};

// A chain at the top itself.
DirChain chainAt(const Top& top);

// Where a name leads: the folder and name of the entry itself, after any links (neither is a
// link), with what fstatat saw of it.
struct Target {
    DirChain dir;
    std::string name;
    struct stat st {};
};

enum class Follow { found, missing, escaped, failed };

// Follows `hostName` from the folder at the end of `chain` (which stays as it is). found: `out`
// is where it leads; missing: it does not exist; escaped: it leads out of the top, nowhere (a
// dangling link) or round in circles; failed: errno.
Follow follow(const DirChain& chain, const std::string& hostName, Target& out);

enum class Step { entered, missing, escaped, notFolder, failed };

// Steps from the folder at the end of `chain` into `hostName` (links followed): `chain` then
// ends at that folder. On anything but `entered`, `chain` is left unusable. failed: errno.
Step stepInto(DirChain& chain, const std::string& hostName);

}  // namespace dos
