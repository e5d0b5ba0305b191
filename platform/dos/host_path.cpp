#include "platform/dos/host_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

// As many links as the host itself follows in one path.
constexpr int maxLinks = 40;

constexpr int dirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

std::optional<std::string> readLink(int dirFd, const std::string& name) {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t n = ::readlinkat(dirFd, name.c_str(), buffer.data(), buffer.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

DirChain duplicate(const DirChain& chain) {
    DirChain copy{chain.rootPath, chain.rootNamed, {}};
    for (const auto& d : chain.dirs) copy.dirs.emplace_back(::fcntl(d.get(), F_DUPFD_CLOEXEC, 0));
    return copy;
}

// The components of a link's target, in order; empty ones and "." dropped.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        const std::size_t slash = std::min(path.find('/'), path.size());
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        path.remove_prefix(std::min(slash + 1, path.size()));
    }
    return parts;
}

Follow walk(DirChain& chain, const std::string& name, int& links, Target& out);

// Follows the target of a link found in chain.fd(): `chain` becomes the directory that holds
// where it leads, `out` its entry there ("." when it leads to a directory by "..").
Follow followLink(DirChain& chain, const std::string& target, int& links, Target& out) {
    std::string_view rest = target;
    if (!target.empty() && target.front() == '/') {
        const std::string& root = isInside(target, chain.rootPath) ? chain.rootPath : chain.rootNamed;
        if (root.empty() || !isInside(target, root)) return Follow::escaped;
        chain.dirs.resize(1);
        rest.remove_prefix(root.size());
    }
    const auto parts = components(rest);
    std::string last = ".";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool final = i + 1 == parts.size();
        if (parts[i] == "..") {
            if (chain.dirs.size() == 1) return Follow::escaped;  // above the drive's root
            chain.dirs.pop_back();
            continue;
        }
        if (final) {
            last = parts[i];
            break;
        }
        Target step;
        const Follow f = walk(chain, parts[i], links, step);
        if (f != Follow::found) return f == Follow::missing ? Follow::escaped : f;
        if (!S_ISDIR(step.st.st_mode)) return Follow::escaped;
        UniqueFd next(::openat(step.dir.fd(), step.name.c_str(), dirFlags));
        if (!next) return Follow::failed;
        chain = std::move(step.dir);
        if (step.name != ".") chain.dirs.push_back(std::move(next));
    }
    if (last == ".") {
        out.dir = std::move(chain);
        out.name = ".";
        if (::fstat(out.dir.fd(), &out.st) != 0) return Follow::failed;
        return Follow::found;
    }
    const Follow f = walk(chain, last, links, out);
    return f == Follow::missing ? Follow::escaped : f;  // a dangling link leads nowhere
}

// `name` in chain.fd(), links followed; `chain` is consumed.
Follow walk(DirChain& chain, const std::string& name, int& links, Target& out) {
    struct stat st {};
    if (::fstatat(chain.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Follow::missing : Follow::failed;
    if (!S_ISLNK(st.st_mode)) {
        out.dir = std::move(chain);
        out.name = name;
        out.st = st;
        return Follow::found;
    }
    if (++links > maxLinks) return Follow::escaped;
    auto target = readLink(chain.fd(), name);
    if (!target) return Follow::failed;
    return followLink(chain, *target, links, out);
}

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

std::optional<std::string> pathOfDescriptor(int fd) {
    return readLink(AT_FDCWD, "/proc/self/fd/" + std::to_string(fd));
}

std::uint16_t openDriveRoot(std::uint8_t drive, DriveRoot& root) {
    if (drive >= driveLetters || !state().drives[drive].mapped) return invalidDrive;
    // The drive's folder is the one path taken by name: it is the machine's setting.
    auto real = realPath(state().drives[drive].folder.string());
    if (!real) return driveNotReady;
    UniqueFd fd(::open(real->c_str(), dirFlags));
    if (!fd || ::faccessat(fd.get(), ".", R_OK | X_OK, AT_EACCESS) != 0) return driveNotReady;
    std::string named = state().drives[drive].folder.lexically_normal().string();
    while (named.size() > 1 && named.back() == '/') named.pop_back();
    root = DriveRoot{std::move(*real), std::move(named), std::move(fd)};
    return ok;
}

std::optional<std::vector<DirEntry>> listEntries(int dirFd) {
    // A descriptor of its own: the listing moves its position and closes it.
    const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return std::nullopt;
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(own));
    if (!dir) {
        const int error = errno;
        ::close(own);
        errno = error;
        return std::nullopt;
    }
    std::vector<DirEntry> entries;
    while (const dirent* e = ::readdir(dir.get())) {
        if (auto name = names::entryNameOfHost(e->d_name)) entries.push_back({e->d_name, *name});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.hostName < b.hostName; });
    return entries;
}

std::optional<std::string> findEntry(int dirFd, const names::EntryName& entry) {
    auto entries = listEntries(dirFd);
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

Follow follow(const DirChain& chain, const std::string& hostName, Target& out) {
    DirChain work = duplicate(chain);
    int links = 0;
    return walk(work, hostName, links, out);
}

std::uint16_t resolve(std::string_view path, bool wildcards, HostPath& out) {
    State& st = state();
    std::array<std::vector<names::EntryName>, driveLetters> currentDirs;
    for (std::size_t d = 0; d < driveLetters; ++d) currentDirs[d] = st.drives[d].currentDir;

    HostPath result;
    if (auto rc = parsePath({path, st.currentDrive, currentDirs, wildcards}, result.dos); rc != ok) return rc;
    DriveRoot root;
    if (auto rc = openDriveRoot(result.dos.drive, root); rc != ok) return rc;
    result.dir.rootPath = std::move(root.path);
    result.dir.rootNamed = std::move(root.named);
    result.dir.dirs.push_back(std::move(root.fd));

    for (const auto& component : result.dos.dirs) {
        auto name = findEntry(result.dir.fd(), component);
        if (!name) return fromErrno(errno, Missing::path);
        Target step;
        int links = 0;
        const Follow f = walk(result.dir, *name, links, step);
        if (f == Follow::failed) return fromErrno(errno, Missing::path);
        if (f != Follow::found || !S_ISDIR(step.st.st_mode)) return pathNotFound;
        // Not following a link here: one swapped in since the look is refused.
        UniqueFd next(::openat(step.dir.fd(), step.name.c_str(), dirFlags));
        if (!next) return errno == ELOOP || errno == ENOTDIR ? std::uint16_t{pathNotFound} : fromErrno(errno, Missing::path);
        result.dir = std::move(step.dir);
        if (step.name != ".") result.dir.dirs.push_back(std::move(next));
    }

    const auto& leaf = result.dos.leaf;
    if (leaf.empty()) {
        result.leaf = LeafState::none;
    } else if (names::hasWildcards(leaf)) {
        result.leaf = LeafState::pattern;
    } else if (auto name = findEntry(result.dir.fd(), leaf)) {
        result.entry = *name;
        switch (follow(result.dir, *name, result.target)) {
        case Follow::found: result.leaf = LeafState::found; break;
        case Follow::missing: result.leaf = LeafState::missing; break;  // gone since the listing
        case Follow::escaped: result.leaf = LeafState::escaped; break;
        case Follow::failed: return fromErrno(errno, Missing::path);
        }
    } else if (errno == ENOENT) {
        result.leaf = LeafState::missing;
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
    DriveRoot bestRoot;
    for (std::uint8_t d = 0; d < driveLetters; ++d) {
        DriveRoot root;
        if (openDriveRoot(d, root) != ok || !isInside(*real, root.path)) continue;
        if (best && root.path.size() <= bestRoot.path.size()) continue;
        best = DosLocation{d, {}, false};
        bestRoot = std::move(root);
    }
    if (!best) return std::nullopt;

    const auto parts = components(std::string_view(*real).substr(bestRoot.path.size()));
    UniqueFd dir = std::move(bestRoot.fd);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto dosName = names::entryNameOfHost(parts[i]);
        // A component counts only when the DOS name leads back to this very entry.
        if (!dosName || findEntry(dir.get(), *dosName) != parts[i]) return best;
        best->components.push_back(*dosName);
        if (i + 1 == parts.size()) break;
        dir = UniqueFd(::openat(dir.get(), parts[i].c_str(), dirFlags));
        if (!dir) return best;
    }
    best->complete = true;
    return best;
}

}  // namespace dos
