#pragma once

#include <sys/types.h>

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/host_names.h"
#include "platform/files/files.h"

// The names of the host folders DOS looks into, kept per folder so that a look-up does not
// read, sort and name the whole folder again. A folder is kept only where the host tells of
// every change made in it (its inotify watch, on a local filesystem): each change, the
// services' own or anyone else's, is applied to the kept names before the next look-up, and
// anything the notices cannot follow (a lost notice, the folder itself gone) drops what was
// kept, to be read again. Elsewhere every look-up reads the folder, as it did before.
namespace dos {

class ListingCache {
public:
    // Folders of fewer names are read at every look-up, which costs less than a watch: the
    // host makes a process that held watches wait at its end until they are taken down.
    static constexpr std::size_t smallestKept = 64;

    ListingCache();
    ListingCache(const ListingCache&) = delete;
    ListingCache& operator=(const ListingCache&) = delete;
    ~ListingCache();

    // The names of the folder `dirFd` as they are now; nullptr where it cannot be listed
    // (errno set). Valid until the next call.
    FolderNames* namesOf(int dirFd);
    // Nothing kept (the services start again).
    void forget();

private:
    using Key = std::pair<dev_t, ino_t>;
    struct Kept {
        Key key;
        int watch;
        FolderNames names;
        // Names moved away: a rename leaves nothing there, an exchange leaves the other
        // entry, and the notices of the two are alike. Looked at in the folder before use.
        std::set<std::string> moved;
        // Hidden names come since: a leftover of a maker that is gone goes, as at a reading.
        std::set<std::string> hidden;
    };

    // The names of a folder that is not kept: `names`, or read now.
    FolderNames* once(int dirFd, std::optional<FolderNames> names);
    void takeNotices();
    // The names noticed that need the folder itself looked at. False when a moved name
    // cannot be: what is kept is then read again.
    bool settle(Kept& kept, int dirFd);
    void drop(std::list<Kept>::iterator it);

    files::Fd notices_;     // the inotify instance; none where the host has none
    std::list<Kept> kept_;  // most recently used first
    std::map<int, std::list<Kept>::iterator> byWatch_;
    std::optional<FolderNames> uncached_;  // a folder read for one look-up
};

}  // namespace dos
