#include "platform/dos/confined_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace dos {
namespace {

// As many links as the host itself follows in one path.
constexpr int maxLinks = 40;

constexpr int dirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::optional<std::string> readLink(int dirFd, const std::string& name) {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t n = ::readlinkat(dirFd, name.c_str(), buffer.data(), buffer.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// False when a descriptor ran out (errno set).
bool duplicate(const DirChain& chain, DirChain& copy) {
    copy = DirChain{chain.rootPath, chain.rootNamed, chain.top, {}};
    for (const auto& d : chain.dirs) {
        files::Fd fd(::fcntl(d.get(), F_DUPFD_CLOEXEC, 0));
        if (!fd) return false;
        copy.dirs.push_back(std::move(fd));
    }
    return true;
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

// Steps into the folder `name` of chain.fd(), links followed: the one way into a folder.
Step enter(DirChain& chain, const std::string& name, int& links) {
    Target step;
    switch (walk(chain, name, links, step)) {
        case Follow::found:
            break;
        case Follow::missing:
            return Step::missing;
        case Follow::escaped:
            return Step::escaped;
        case Follow::failed:
            return Step::failed;
    }
    if (!S_ISDIR(step.st.st_mode)) return Step::notFolder;
    // Not following a link here: one swapped in since the look is refused.
    files::Fd next(::openat(step.dir.fd(), step.name.c_str(), dirFlags));
    if (!next) return errno == ELOOP || errno == ENOTDIR ? Step::notFolder : Step::failed;
    chain = std::move(step.dir);
    if (step.name != ".") chain.dirs.push_back(std::move(next));
    return Step::entered;
}

// Follows the target of a link found in chain.fd(): `chain` becomes the folder that holds
// where it leads, `out` its entry there ("." when it leads to a folder by "..").
Follow followLink(DirChain& chain, const std::string& target, int& links, Target& out) {
    std::string_view rest = target;
    if (!target.empty() && target.front() == '/') {
        const std::string& root =
            isInside(target, chain.rootPath) ? chain.rootPath : chain.rootNamed;
        if (root.empty() || !isInside(target, root)) return Follow::escaped;
        chain.dirs.clear();
        rest.remove_prefix(root.size());
    }
    const auto parts = components(rest);
    std::string last = ".";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            if (chain.dirs.empty()) return Follow::escaped;  // above the top
            chain.dirs.pop_back();
            continue;
        }
        if (i + 1 == parts.size()) {
            last = parts[i];
            break;
        }
        switch (enter(chain, parts[i], links)) {
            case Step::entered:
                continue;
            case Step::failed:
                return Follow::failed;
            default:
                return Follow::escaped;  // a link into nothing leads nowhere
        }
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
    if (name.find('/') != std::string::npos) return Follow::escaped;  // one name, never a path
    if (name == "." || name == "..") {
        // Against the chain, not the host's own "..": the top has nothing above it.
        if (name == "..") {
            if (chain.dirs.empty()) return Follow::escaped;
            chain.dirs.pop_back();
        }
        out.dir = std::move(chain);
        out.name = ".";
        return ::fstat(out.dir.fd(), &out.st) == 0 ? Follow::found : Follow::failed;
    }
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
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

bool isInside(std::string_view path, std::string_view root) {
    if (path.size() < root.size() || path.substr(0, root.size()) != root) return false;
    if (path.size() == root.size()) return true;
    return root.back() == '/' || path[root.size()] == '/';
}

std::optional<Top> openTop(const std::string& path) {
    // The one path taken by name; from here on, everything starts from the descriptor.
    files::Fd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return std::nullopt;
    // The real path of what was opened, not of the name (it may have changed since).
    auto real = readLink(AT_FDCWD, "/proc/self/fd/" + std::to_string(fd.get()));
    if (!real || real->empty() || real->front() != '/') real = realPath(path);
    if (!real) return std::nullopt;
    std::string named = std::filesystem::path(path).lexically_normal().string();
    while (named.size() > 1 && named.back() == '/') named.pop_back();
    return Top{std::move(*real), std::move(named), std::move(fd)};
}

DirChain chainAt(const Top& top) { return DirChain{top.realPath, top.named, top.fd.get(), {}}; }

Follow follow(const DirChain& chain, const std::string& hostName, Target& out) {
    DirChain work;
    if (!duplicate(chain, work)) return Follow::failed;
    int links = 0;
    return walk(work, hostName, links, out);
}

Step stepInto(DirChain& chain, const std::string& hostName) {
    int links = 0;
    return enter(chain, hostName, links);
}

}  // namespace dos
