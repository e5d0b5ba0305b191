#pragma once

#include <map>
#include <optional>
#include <set>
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

// The names of one folder, changed one entry at a time as the folder changes. An 8.3 name is
// found without naming the rest; the aliases are worked out when first asked for after a
// change, exactly as from a fresh listing of the same folder.
class FolderNames {
public:
    // The folder's host names, in any order; those DOS never shows are left out here.
    explicit FolderNames(std::vector<std::string> hostNames);

    std::size_t size() const { return hosts_.size(); }
    void added(const std::string& hostName);
    void removed(const std::string& hostName);

    // The host name DOS knows as `entry`; nullptr where there is none.
    const std::string* find(const names::EntryName& entry);
    // The DOS name of `hostName`; nullopt where DOS does not show it.
    std::optional<names::EntryName> dosNameOf(const std::string& hostName);
    // Every entry with its DOS name, in host name order.
    const std::vector<DirEntry>& entries();

private:
    void nameAll();

    std::set<std::string> hosts_;
    void holdPlain(const std::string& hostName);

    // The host names that are an 8.3 name as they stand, by that name: the first in name
    // order takes it. How many others have one that is taken (they differ in case alone).
    std::map<names::EntryName, std::string> plain_;
    std::size_t shadowed_ = 0;
    // Worked out from the above when asked for; dropped at a change.
    std::optional<std::vector<DirEntry>> entries_;
    std::map<names::EntryName, std::size_t> byDosName_;
    std::map<std::string, std::size_t> byHostName_;
};

// The folder `dirFd` read as it is now; nullopt: it cannot be listed (errno set).
std::optional<FolderNames> readFolder(int dirFd);

// The entries of the folder `dirFd` with their DOS names, in host name order. nullopt: it
// cannot be listed (errno set).
std::optional<std::vector<DirEntry>> listEntries(int dirFd);

// The host entry of `dirFd` that DOS knows as `entry`. nullopt: none (errno ENOENT), or the
// folder cannot be listed (errno set).
std::optional<std::string> findEntry(int dirFd, const names::EntryName& entry);

// The DOS name of the host entry `hostName` of `dirFd`; nullopt where DOS does not show it.
std::optional<names::EntryName> dosNameOf(int dirFd, const std::string& hostName);

}  // namespace dos
