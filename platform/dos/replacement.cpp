#include "platform/dos/replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <random>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

constexpr std::size_t hiddenLength = 18;  // ".lumenta-" and eight hex digits

// A name DOS never shows (it starts with a dot).
std::string hiddenName() {
    static std::minstd_rand next(std::random_device{}());
    std::array<char, hiddenLength + 1> buf{};
    std::snprintf(buf.data(), buf.size(), ".lumenta-%08x", static_cast<unsigned>(next()));
    return buf.data();
}

constexpr int attempts = 16;

// The hidden names that exist now, in plain storage a signal handler may read: a slot is
// filled before `used` is set and emptied after it is cleared.
struct HiddenSlot {
    volatile std::sig_atomic_t used = 0;
    int dir = -1;
    std::array<char, hiddenLength + 1> name{};
};
std::array<HiddenSlot, handleCount> hiddenSlots;

int takeSlot(int dir, const std::string& name) {
    for (std::size_t i = 0; i < hiddenSlots.size(); ++i) {
        HiddenSlot& s = hiddenSlots[i];
        if (s.used) continue;
        s.dir = dir;
        std::memcpy(s.name.data(), name.c_str(), std::min(name.size() + 1, s.name.size()));
        s.used = 1;
        return static_cast<int>(i);
    }
    return -1;
}

void freeSlot(int& slot) {
    if (slot >= 0) hiddenSlots[static_cast<std::size_t>(slot)].used = 0;
    slot = -1;
}

// Gives the nameless file `file` the name `name` in `dir`; never replaces an entry.
bool linkNameless(int file, int dir, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc, the privileged form.
    return errno == ENOENT && ::linkat(file, "", dir, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Moves `from` to `to` in `dir` only where `to` is free. EEXIST when it is not.
bool renameNoReplace(int dir, const std::string& from, const std::string& to) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Filesystems without the flag: a second link never replaces either.
    if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) == 0) {
        ::unlinkat(dir, from.c_str(), 0);
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return false;
    // Nor links: look, then move (a name made in between is the one thing left to chance).
    struct stat st {};
    if (::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0;
}

}  // namespace

void removeHiddenFiles() noexcept {
    for (HiddenSlot& s : hiddenSlots)
        if (s.used) ::unlinkat(s.dir, s.name.data(), 0);
}

std::uint16_t Replacement::make(files::Fd dir, std::string name, mode_t mode, files::Fd& file,
                                Replacement& out) {
    struct stat st {};
    if (::fstat(dir.get(), &st) != 0) return fromErrno(errno, Missing::path);
    Replacement r;
    r.dir_ = std::move(dir);
    r.device_ = st.st_dev;
    r.inode_ = st.st_ino;
    r.name_ = std::move(name);
    files::Fd made(state().host.openNameless(r.dir_.get(), mode));
    // Filesystems without nameless files: a hidden name, made afresh, known to the ending
    // signals before it exists.
    for (int i = 0;
         !made && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) && i < attempts;
         ++i) {
        if (!r.hide(hiddenName())) return tooManyOpenFiles;
        made.reset(::openat(r.dir_.get(), r.hidden_.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!made) {
            const int error = errno;
            r.unhide();
            errno = error;
        }
    }
    if (!made) return fromErrno(errno, Missing::path);
    file = std::move(made);
    out = std::move(r);
    return ok;
}

Replacement::Replacement(Replacement&& other) noexcept
    : dir_(std::move(other.dir_)),
      device_(other.device_),
      inode_(other.inode_),
      name_(std::move(other.name_)),
      hidden_(std::exchange(other.hidden_, {})),
      slot_(std::exchange(other.slot_, -1)) {}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
    if (this != &other) {
        discard();
        dir_ = std::move(other.dir_);
        device_ = other.device_;
        inode_ = other.inode_;
        name_ = std::move(other.name_);
        hidden_ = std::exchange(other.hidden_, {});
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

Replacement::~Replacement() { discard(); }

bool Replacement::hide(std::string name) {
    slot_ = takeSlot(dir_.get(), name);
    if (slot_ < 0) return false;
    hidden_ = std::move(name);
    return true;
}

void Replacement::unhide() {
    freeSlot(slot_);
    hidden_.clear();
}

void Replacement::discard() {
    if (dir_ && !hidden_.empty()) ::unlinkat(dir_.get(), hidden_.c_str(), 0);
    unhide();
    dir_.reset();
}

std::uint16_t Replacement::commit(int file, Placing placing) {
    if (!dir_) return ok;  // nothing to place
    const int dir = dir_.get();
    if (hidden_.empty()) {
        // A new name takes the file straight away: no moment with a second name.
        if (linkNameless(file, dir, name_)) {
            dir_.reset();
            return ok;
        }
        if (errno != EEXIST) return fromErrno(errno, Missing::path);
        if (placing == Placing::keepOld) {
            dir_.reset();
            return ok;
        }
        // A name of its own first, known to the ending signals from before it exists: the
        // rename below replaces the old entry in one step.
        for (int i = 0; i < attempts && hidden_.empty(); ++i) {
            if (!hide(hiddenName())) return tooManyOpenFiles;
            if (linkNameless(file, dir, hidden_)) break;
            const int error = errno;
            unhide();
            if (error != EEXIST) {
                errno = error;
                break;
            }
        }
        if (hidden_.empty()) return fromErrno(errno, Missing::path);
    }
    const bool placed = placing == Placing::replace
                            ? ::renameat(dir, hidden_.c_str(), dir, name_.c_str()) == 0
                            : renameNoReplace(dir, hidden_, name_);
    if (!placed) {
        const int error = errno;
        discard();
        // The old file kept, as asked: no failure of the close.
        return placing == Placing::keepOld && error == EEXIST ? std::uint16_t{ok}
                                                              : fromErrno(error, Missing::path);
    }
    unhide();
    dir_.reset();
    return ok;
}

bool Replacement::takes(dev_t device, ino_t inode, const std::string& name) const {
    return dir_ && device == device_ && inode == inode_ && name == name_;
}

}  // namespace dos
