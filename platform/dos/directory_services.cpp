// 4Eh find first, 39h make directory, 3Bh change directory.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host_names.h"
#include "platform/dos/host_path.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

// Attributes that an entry may carry only when the search asks for them.
constexpr std::uint8_t searchedAttributes = attrHidden | attrSystem | attrDirectory;

// The entry as find-first reports it, or nullopt when the search does not show it.
std::optional<FindData> searched(const HostPath& where, const DirEntry& entry,
                                 std::uint8_t attrMask) {
    Target t;
    if (follow(where.dir, entry.hostName, t) != Follow::found)
        return std::nullopt;  // links out stay unseen
    const struct stat& st = t.st;
    if (!(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return std::nullopt;
    std::uint8_t attr = attributesOf(t.dir.fd(), t.name, st);
    if ((attr & searchedAttributes & ~attrMask) != 0) return std::nullopt;
    // A directory's entry has no size; a file's is 32 bits.
    auto size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    return FindData{attr,
                    static_cast<std::uint32_t>(
                        std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max())),
                    names::displayName(entry.dosName)};
}

}  // namespace

std::uint16_t findFirst(std::string_view path, std::uint8_t attrMask, FindData& found) {
    HostPath where;
    if (auto rc = resolve(path, true, where); rc != ok) return rc;
    // No volume labels here: a search for the label alone finds nothing.
    if (attrMask == attrVolume || where.leaf == LeafState::none) return noMoreFiles;
    auto entries = listEntries(where.dir.fd());
    if (!entries) return fromErrno(errno, Missing::path);

    if (where.leaf != LeafState::pattern) {
        // A plain name finds the entry that opening the name would find.
        auto it = std::find_if(entries->begin(), entries->end(),
                               [&](const DirEntry& e) { return e.dosName == where.dos.leaf; });
        if (it == entries->end()) return noMoreFiles;
        auto data = searched(where, *it, attrMask);
        if (!data) return noMoreFiles;
        found = *data;
        return ok;
    }
    for (const auto& entry : *entries) {
        if (!names::matches(where.dos.leaf, entry.dosName)) continue;
        if (auto data = searched(where, entry, attrMask)) {
            found = *data;
            return ok;
        }
    }
    return noMoreFiles;
}

std::uint16_t makeDirectory(std::string_view path) {
    HostPath target;
    if (auto rc = resolve(path, false, target); rc != ok) return rc;
    // The root, an existing directory and any other existing entry alike.
    if (target.leaf != LeafState::missing) return accessDenied;
    auto dirs = target.dos.dirs;
    dirs.push_back(target.dos.leaf);
    if (joinDirs(dirs).size() > maxDirectoryLength) return pathNotFound;
    if (onReadOnlyMedium(target.dir.fd())) return writeProtected;
    if (::mkdirat(target.dir.fd(), target.entry.c_str(), 0777) != 0)
        return fromErrno(errno, Missing::path);
    return ok;
}

std::uint16_t changeDirectory(std::string_view path) {
    HostPath target;
    if (auto rc = resolve(path, false, target); rc != ok) return rc;
    auto dirs = target.dos.dirs;
    if (target.leaf != LeafState::none) {
        if (target.leaf != LeafState::found || !S_ISDIR(target.target.st.st_mode))
            return pathNotFound;
        dirs.push_back(target.dos.leaf);
        if (joinDirs(dirs).size() > maxDirectoryLength) return pathNotFound;
    }
    state().drives[target.dos.drive].currentDir = std::move(dirs);
    return ok;
}

}  // namespace dos
