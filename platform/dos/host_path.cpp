#include "platform/dos/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

std::string childPath(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::optional<std::string> realPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

bool isInside(std::string_view path, std::string_view root) {
    if (path.size() < root.size() || path.substr(0, root.size()) != root) return false;
    if (path.size() == root.size()) return true;
    return root.back() == '/' || path[root.size()] == '/';
}

std::uint16_t driveRoot(std::uint8_t drive, std::string& root) {
    if (drive >= driveLetters || !state().drives[drive].mapped) return invalidDrive;
    auto real = realPath(state().drives[drive].folder.string());
    if (!real || !isDirectory(*real) || ::access(real->c_str(), R_OK | X_OK) != 0) return driveNotReady;
    root = *real;
    return ok;
}

std::optional<std::vector<DirEntry>> listEntries(const std::string& hostDir) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(hostDir.c_str()));
    if (!dir) return std::nullopt;
    std::vector<DirEntry> entries;
    while (const dirent* e = ::readdir(dir.get())) {
        if (auto name = names::entryNameOfHost(e->d_name)) entries.push_back({e->d_name, *name});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.hostName < b.hostName; });
    return entries;
}

std::optional<std::string> findEntry(const std::string& hostDir, const names::EntryName& entry) {
    auto entries = listEntries(hostDir);
    if (!entries) return std::nullopt;
    std::string spelt = names::displayName(entry);
    const DirEntry* cut = nullptr;
    for (const auto& e : *entries) {
        if (e.dosName != entry) continue;
        if (names::upperAscii(e.hostName) == spelt) return e.hostName;
        if (!cut) cut = &e;
    }
    if (cut) return cut->hostName;
    errno = ENOENT;
    return std::nullopt;
}

std::uint16_t resolve(std::string_view path, bool wildcards, HostPath& out) {
    State& st = state();
    std::array<std::vector<names::EntryName>, driveLetters> currentDirs;
    for (std::size_t d = 0; d < driveLetters; ++d) currentDirs[d] = st.drives[d].currentDir;

    HostPath result;
    if (auto rc = parsePath({path, st.currentDrive, currentDirs, wildcards}, result.dos); rc != ok) return rc;
    if (auto rc = driveRoot(result.dos.drive, result.root); rc != ok) return rc;

    result.dir = result.root;
    for (const auto& component : result.dos.dirs) {
        auto name = findEntry(result.dir, component);
        if (!name) return fromErrno(errno, Missing::path);
        auto real = realPath(childPath(result.dir, *name));
        if (!real || !isInside(*real, result.root) || !isDirectory(*real)) return pathNotFound;
        result.dir = *real;
    }

    const auto& leaf = result.dos.leaf;
    if (leaf.empty()) {
        result.leaf = LeafState::none;
    } else if (names::hasWildcards(leaf)) {
        result.leaf = LeafState::pattern;
    } else if (auto name = findEntry(result.dir, leaf)) {
        auto real = realPath(childPath(result.dir, *name));
        if (real && isInside(*real, result.root)) {
            result.leaf = LeafState::found;
            result.leafPath = *real;
        } else {
            result.leaf = LeafState::escaped;
            result.leafPath = childPath(result.dir, *name);
        }
    } else if (errno == ENOENT) {
        result.leaf = LeafState::missing;
        result.leafPath = childPath(result.dir, names::displayName(leaf));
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
    std::string bestRoot;
    for (std::uint8_t d = 0; d < driveLetters; ++d) {
        std::string root;
        if (driveRoot(d, root) != ok || !isInside(*real, root)) continue;
        if (best && root.size() <= bestRoot.size()) continue;
        best = DosLocation{d, {}, false};
        bestRoot = root;
    }
    if (!best) return std::nullopt;

    std::string_view rest = std::string_view(*real).substr(bestRoot.size());
    std::string dir = bestRoot;
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        if (rest.empty()) break;
        auto slash = rest.find('/');
        std::string_view hostName = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        auto dosName = names::entryNameOfHost(hostName);
        // A component counts only when the DOS name leads back to this very entry.
        if (!dosName || findEntry(dir, *dosName) != std::string(hostName)) return best;
        dir = childPath(dir, hostName);
        best->components.push_back(*dosName);
    }
    best->complete = true;
    return best;
}

}  // namespace dos
