#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/names.h"

// The DOS names of a host folder's entries. An entry whose host name is an 8.3 name is that
// name (of two that differ only in case, the first in name order; the other gets an alias);
// any other entry gets an alias of its own ("FIRST~1.DOC"), numbered in name order so that
// no two entries share a DOS name, and is found only by it. The names stay as they are while
// the folder's listing does not change.
namespace dos {

struct DirEntry {
    std::string hostName;
    names::EntryName dosName;
};

// The entries of the folder `dirFd` with their DOS names, in host name order. nullopt: it
// cannot be listed (errno set).
std::optional<std::vector<DirEntry>> listEntries(int dirFd);

// The host entry of `dirFd` that DOS knows as `entry`. nullopt: none (errno ENOENT), or the
// folder cannot be listed (errno set).
std::optional<std::string> findEntry(int dirFd, const names::EntryName& entry);

// The DOS name of the host entry `hostName` of `dirFd`; nullopt where DOS does not show it.
std::optional<names::EntryName> dosNameOf(int dirFd, const std::string& hostName);

}  // namespace dos
