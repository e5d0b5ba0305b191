#include "platform/dos/host_names.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "platform/files/files.h"

namespace dos {
namespace {

std::optional<std::vector<std::string>> hostNames(int dirFd) {
    auto all = files::tryNamesIn(dirFd);
    if (!all) return std::nullopt;
    // Hidden names DOS never shows; a temporary whose maker is gone (killed past any clean-up)
    // is removed on the way.
    std::erase_if(*all, [dirFd](const std::string& n) {
        if (!names::isHiddenHostName(n)) return false;
        files::removeIfLeftover(dirFd, n);
        return true;
    });
    std::sort(all->begin(), all->end());
    return all;
}

}  // namespace

std::optional<std::vector<DirEntry>> listEntries(int dirFd) {
    auto all = hostNames(dirFd);
    if (!all) return std::nullopt;
    std::vector<DirEntry> entries(all->size());
    std::set<names::EntryName> taken;
    // The 8.3 names first, so that no alias takes the name of an entry that has it.
    for (std::size_t i = 0; i < all->size(); ++i) {
        entries[i].hostName = (*all)[i];
        if (auto name = names::shortNameOfHost((*all)[i]); name && taken.insert(*name).second)
            entries[i].dosName = *name;
    }
    // Numbers go on from the last one given to the same first alias: a folder of many long
    // names with one beginning costs no search from 1 each.
    std::map<names::EntryName, unsigned> next;
    for (auto& e : entries) {
        if (!e.dosName.empty()) continue;
        unsigned& n = next.try_emplace(names::aliasOf(e.hostName, 1), 1).first->second;
        for (; e.dosName.empty(); ++n)
            if (auto alias = names::aliasOf(e.hostName, n); taken.insert(alias).second)
                e.dosName = alias;
    }
    return entries;
}

std::optional<std::string> findEntry(int dirFd, const names::EntryName& entry) {
    auto entries = listEntries(dirFd);
    if (!entries) return std::nullopt;
    for (const auto& e : *entries)
        if (e.dosName == entry) return e.hostName;
    errno = ENOENT;
    return std::nullopt;
}

std::optional<names::EntryName> dosNameOf(int dirFd, const std::string& hostName) {
    auto entries = listEntries(dirFd);
    if (!entries) return std::nullopt;
    for (const auto& e : *entries)
        if (e.hostName == hostName) return e.dosName;
    return std::nullopt;
}

}  // namespace dos
