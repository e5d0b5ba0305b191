#include "platform/dos/host_names.h"

#include <algorithm>
#include <cerrno>

#include "platform/dos/state.h"
#include "platform/files/files.h"

namespace dos {

FolderNames::FolderNames(std::vector<std::string> hostNames) {
    std::erase_if(hostNames, [](const std::string& n) { return names::isHiddenHostName(n); });
    // In order, each goes in at the end without a search.
    if (!std::is_sorted(hostNames.begin(), hostNames.end()))
        std::sort(hostNames.begin(), hostNames.end());
    for (auto& n : hostNames) holdPlain(*hosts_.emplace_hint(hosts_.end(), std::move(n)));
}

void FolderNames::holdPlain(const std::string& hostName) {
    const auto name = names::shortNameOfHost(hostName);
    if (!name) return;
    auto [it, first] = plain_.try_emplace(*name, hostName);
    if (first) return;
    ++shadowed_;
    if (hostName < it->second) it->second = hostName;
}

void FolderNames::added(const std::string& hostName) {
    if (names::isHiddenHostName(hostName) || !hosts_.insert(hostName).second) return;
    holdPlain(hostName);
    entries_.reset();
}

void FolderNames::removed(const std::string& hostName) {
    if (hosts_.erase(hostName) == 0) return;
    entries_.reset();
    const auto name = names::shortNameOfHost(hostName);
    if (!name) return;
    const auto it = plain_.find(*name);
    if (it->second != hostName) {
        --shadowed_;  // another had the name
        return;
    }
    // The next in name order with the same 8.3 name takes it, if there is one: a search,
    // but only where two names differ in case alone.
    if (shadowed_ > 0)
        for (const auto& other : hosts_)
            if (names::shortNameOfHost(other) == name) {
                it->second = other;
                --shadowed_;
                return;
            }
    plain_.erase(it);
}

const std::string* FolderNames::find(const names::EntryName& entry) {
    // An 8.3 name a host name has is never an alias, and every alias has a '~'.
    if (auto it = plain_.find(entry); it != plain_.end()) return &it->second;
    if (entry.find('~') == names::EntryName::npos) return nullptr;
    nameAll();
    const auto it = byDosName_.find(entry);
    return it == byDosName_.end() ? nullptr : &(*entries_)[it->second].hostName;
}

std::optional<names::EntryName> FolderNames::dosNameOf(const std::string& hostName) {
    if (!hosts_.contains(hostName)) return std::nullopt;
    if (auto name = names::shortNameOfHost(hostName); name && plain_.at(*name) == hostName)
        return name;
    nameAll();
    return (*entries_)[byHostName_.at(hostName)].dosName;
}

const std::vector<DirEntry>& FolderNames::entries() {
    nameAll();
    return *entries_;
}

void FolderNames::nameAll() {
    if (entries_) return;
    std::vector<DirEntry> entries;
    entries.reserve(hosts_.size());
    std::set<names::EntryName> taken;
    // The 8.3 names first, so that no alias takes the name of an entry that has it.
    for (const auto& host : hosts_) {
        auto& e = entries.emplace_back(DirEntry{host, {}});
        if (auto name = names::shortNameOfHost(host); name && taken.insert(*name).second)
            e.dosName = *name;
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
    byDosName_.clear();
    byHostName_.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        byDosName_.emplace(entries[i].dosName, i);
        byHostName_.emplace(entries[i].hostName, i);
    }
    entries_ = std::move(entries);
}

std::optional<FolderNames> readFolder(int dirFd) {
    auto all = files::tryNamesIn(dirFd);
    if (!all) return std::nullopt;
    // Hidden names DOS never shows; a temporary whose maker is gone (killed past any clean-up)
    // is removed on the way.
    std::erase_if(*all, [dirFd](const std::string& n) {
        if (!names::isHiddenHostName(n)) return false;
        files::removeIfLeftover(dirFd, n);
        return true;
    });
    return FolderNames(std::move(*all));
}

std::optional<std::vector<DirEntry>> listEntries(int dirFd) {
    FolderNames* names = state().listings.namesOf(dirFd);
    if (!names) return std::nullopt;
    return names->entries();
}

std::optional<std::string> findEntry(int dirFd, const names::EntryName& entry) {
    FolderNames* names = state().listings.namesOf(dirFd);
    if (!names) return std::nullopt;
    if (const std::string* host = names->find(entry)) return *host;
    errno = ENOENT;
    return std::nullopt;
}

std::optional<names::EntryName> dosNameOf(int dirFd, const std::string& hostName) {
    FolderNames* names = state().listings.namesOf(dirFd);
    if (!names) return std::nullopt;
    return names->dosNameOf(hostName);
}

}  // namespace dos
