/*
 * Turns a DOS path into an open host folder plus a verdict on its last component, and a host path
 * back into DOS components. Both directions take a drive's root from driveRoot as a DirChain and
 * go down with stepInto, looking each name up in the listing of the folder reached so far. Several
 * failures are told apart by errno alone, so it has to be read before another call can change it.
 */
#include "platform/dos/host_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host_names.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

const Top* openedRoot(std::uint8_t drive) {
    Drive& d = state().drives[drive];
    if (!d.root) d.root = openRoot(d);  // a folder that was not there at the start
    return d.root.get();
}

}  // namespace

std::uint16_t driveRoot(std::uint8_t drive, DirChain& out) {
    if (drive >= driveLetters || !state().drives[drive].mapped) return invalidDrive;
    const Top* top = openedRoot(drive);
    // Out of descriptors is the process's state, not the drive's.
    if (!top && (errno == EMFILE || errno == ENFILE)) return tooManyOpenFiles;
    // Asked at every call, because the root stays open while its permissions may change.
    if (!top || ::faccessat(top->fd.get(), ".", R_OK | X_OK, AT_EACCESS) != 0) return driveNotReady;
    out = chainAt(*top);
    return ok;
}

std::uint16_t resolve(std::string_view path, bool wildcards, HostPath& out) {
    State& st = state();
    std::array<std::vector<names::EntryName>, driveLetters> currentDirs;
    for (std::size_t d = 0; d < driveLetters; ++d) currentDirs[d] = st.drives[d].currentDir;

    // Filled apart from `out`, which stays untouched on every error return.
    HostPath result;
    if (auto rc = parsePath({path, st.currentDrive, currentDirs, wildcards}, result.dos); rc != ok)
        return rc;
    if (auto rc = driveRoot(result.dos.drive, result.dir); rc != ok) return rc;

    for (const auto& component : result.dos.dirs) {
        auto name = findEntry(result.dir.fd(), component);
        if (!name) return fromErrno(errno, Missing::path);
        switch (stepInto(result.dir, *name)) {
            case Step::entered:
                continue;
            case Step::failed:
                return fromErrno(errno, Missing::path);
            // The entry is there but is no folder to walk into, so errno has no say.
            default:
                return pathNotFound;
        }
    }

    const auto& leaf = result.dos.leaf;
    if (leaf.empty()) {
        result.leaf = LeafState::none;
    } else if (names::hasWildcards(leaf)) {
        result.leaf = LeafState::pattern;
    } else if (auto name = findEntry(result.dir.fd(), leaf)) {
        result.entry = *name;
        switch (follow(result.dir, *name, result.target)) {
            case Follow::found:
                result.leaf = LeafState::found;
                break;
            case Follow::missing:
                // `entry` keeps the listed host name, not the DOS spelling.
                result.leaf = LeafState::missing;
                break;  // gone since the listing
            case Follow::escaped:
                result.leaf = LeafState::escaped;
                break;
            case Follow::failed:
                return fromErrno(errno, Missing::path);
        }
    } else if (errno == ENOENT) {
        result.leaf = LeafState::missing;
        // A new entry gets the upper-case DOS spelling: "README  TXT" becomes "README.TXT".
        result.entry = names::displayName(leaf);
    } else {
        return fromErrno(errno, Missing::path);
    }
    out = std::move(result);
    return ok;
}

std::optional<DosLocation> locate(const std::string& hostPath) {
    auto real = realPath(hostPath);
    if (!real) return std::nullopt;
    std::optional<DosLocation> best;
    std::size_t bestLength = 0;
    DirChain bestRoot;
    for (std::uint8_t d = 0; d < driveLetters; ++d) {
        DirChain root;
        if (driveRoot(d, root) != ok || !isInside(*real, root.rootPath)) continue;
        // With C at /srv/dos (8) and D at /srv/dos/games (14), a file in games goes to D; on equal
        // lengths the earlier letter stays.
        if (best && root.rootPath.size() <= bestLength) continue;
        best = DosLocation{d, {}, false};
        bestLength = root.rootPath.size();
        bestRoot = std::move(root);
    }
    if (!best) return std::nullopt;

    std::string_view rest = std::string_view(*real).substr(bestLength);
    DirChain dir = std::move(bestRoot);
    while (!rest.empty()) {
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        const std::string part(rest.substr(0, slash));
        // The last part has no slash after it, so slash + 1 would pass the end without the clamp.
        rest.remove_prefix(std::min(slash + 1, rest.size()));
        // What follows the root usually starts with a slash, which gives an empty first part.
        if (part.empty()) continue;
        auto dosName = dosNameOf(dir.fd(), part);
        if (!dosName) return best;
        best->components.push_back(*dosName);
        // The last component may be a file, so it is named but not entered.
        if (rest.empty()) break;
        // The walk's one way into a folder: one swapped for a link since stays inside.
        if (stepInto(dir, part) != Step::entered) return best;
    }
    best->complete = true;
    return best;
}

}  // namespace dos
