#include "platform/dos/listing_cache.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <iterator>

namespace dos {
namespace {

// Folders kept at once: each takes one of the user's watches, of which there are only so many.
constexpr std::size_t maxKept = 16;

constexpr std::uint32_t changes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t gone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

// Filesystems whose every change, whoever makes it, passes through this kernel and so reaches
// the watch. A network or FUSE folder may change where this kernel does not see it.
bool seesEveryChange(int dirFd) {
    struct statfs st {};
    if (::fstatfs(dirFd, &st) != 0) return false;
    constexpr std::array<unsigned long, 6> local{EXT4_SUPER_MAGIC, TMPFS_MAGIC,
                                                 XFS_SUPER_MAGIC,  BTRFS_SUPER_MAGIC,
                                                 F2FS_SUPER_MAGIC, RAMFS_MAGIC};
    for (const unsigned long type : local)
        if (static_cast<unsigned long>(st.f_type) == type) return true;
    return false;
}

}  // namespace

ListingCache::ListingCache() = default;

ListingCache::~ListingCache() { forget(); }

void ListingCache::forget() {
    while (!kept_.empty()) drop(kept_.begin());
    uncached_.reset();
}

FolderNames* ListingCache::once(int dirFd, std::optional<FolderNames> names) {
    if (!names) names = readFolder(dirFd);
    if (!names) return nullptr;
    uncached_ = std::move(*names);
    return &*uncached_;
}

void ListingCache::drop(std::list<Kept>::iterator it) {
    ::inotify_rm_watch(notices_.get(), it->watch);
    byWatch_.erase(it->watch);
    kept_.erase(it);
}

bool ListingCache::settle(Kept& kept, int dirFd) {
    for (const auto& name : kept.hidden) files::removeIfLeftover(dirFd, name);
    kept.hidden.clear();
    for (const auto& name : kept.moved) {
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            kept.names.added(name);
        else if (errno == ENOENT)
            kept.names.removed(name);
        else
            return false;
    }
    kept.moved.clear();
    return true;
}

void ListingCache::takeNotices() {
    if (!notices_) return;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
        const ssize_t n = ::read(notices_.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // EAGAIN: every notice so far is taken
        for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += sizeof(inotify_event) + e->len;
            if (e->mask & IN_Q_OVERFLOW) {
                // Notices were lost: nothing kept can be trusted.
                while (!kept_.empty()) drop(kept_.begin());
                continue;
            }
            const auto w = byWatch_.find(e->wd);
            if (w == byWatch_.end()) continue;
            if (e->mask & gone) {
                drop(w->second);
            } else if (e->len > 0 && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
                if (names::isHiddenHostName(e->name))
                    w->second->hidden.insert(e->name);
                else
                    w->second->names.added(e->name);
            } else if (e->len > 0 && (e->mask & IN_DELETE)) {
                w->second->names.removed(e->name);
            } else if (e->len > 0 && (e->mask & IN_MOVED_FROM) &&
                       !names::isHiddenHostName(e->name)) {
                w->second->moved.insert(e->name);
            }
        }
    }
}

FolderNames* ListingCache::namesOf(int dirFd) {
    const int saved = errno;
    takeNotices();
    errno = saved;
    struct stat st {};
    if (::fstat(dirFd, &st) != 0) return nullptr;
    const Key key{st.st_dev, st.st_ino};
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->key != key) continue;
        if (settle(*it, dirFd)) {
            kept_.splice(kept_.begin(), kept_, it);
            return &kept_.front().names;
        }
        drop(it);
        break;
    }
    std::optional<FolderNames> names;
    // A folder whose entries fill more than a block is watched before its first reading;
    // another is read first, and watched (and read again) only once it proves large.
    if (st.st_size <= 4096) {
        names = readFolder(dirFd);
        if (!names) return nullptr;
        if (names->size() < smallestKept) return once(dirFd, std::move(names));
    }
    if (!seesEveryChange(dirFd)) return once(dirFd, std::move(names));
    if (!notices_) notices_ = files::Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    const std::string self = "/proc/self/fd/" + std::to_string(dirFd);
    const int watch = notices_ ? ::inotify_add_watch(notices_.get(), self.c_str(), changes) : -1;
    if (watch < 0 || byWatch_.contains(watch)) return once(dirFd, std::move(names));
    // Read once watched: a change meanwhile is then both in what is read and a notice, and a
    // notice only says that a name is there, or is not.
    auto watched = readFolder(dirFd);
    if (!watched) {
        const int error = errno;
        ::inotify_rm_watch(notices_.get(), watch);
        errno = error;
        return nullptr;
    }
    if (kept_.size() >= maxKept) drop(std::prev(kept_.end()));
    kept_.push_front(Kept{key, watch, std::move(*watched), {}, {}});
    byWatch_[watch] = kept_.begin();
    return &kept_.front().names;
}

}  // namespace dos
