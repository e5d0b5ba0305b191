#include "platform/dos/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

// A name DOS cannot spell (it starts with a dot), so the listings never show it.
std::string hiddenName() {
    static std::minstd_rand next(std::random_device{}());
    char buf[32];
    std::snprintf(buf, sizeof buf, ".lumenta-%08x", static_cast<unsigned>(next()));
    return buf;
}

constexpr int attempts = 16;

// Gives the nameless file `file` the hidden name `name` in `dir`.
bool linkNameless(int file, int dir, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc, the privileged form.
    return errno == ENOENT && ::linkat(file, "", dir, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

std::uint16_t Replacement::make(UniqueFd dir, std::string name, mode_t mode, UniqueFd& file,
                                Replacement& out) {
    struct stat st {};
    if (::fstat(dir.get(), &st) != 0) return fromErrno(errno, Missing::path);
    Replacement r;
    r.device_ = st.st_dev;
    r.inode_ = st.st_ino;
    r.name_ = std::move(name);
    UniqueFd made(state().host.openNameless(dir.get(), mode));
    // Filesystems without nameless files: a hidden name, made afresh.
    for (int i = 0; !made && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) &&
                    i < attempts;
         ++i) {
        r.hidden_ = hiddenName();
        made.reset(::openat(dir.get(), r.hidden_.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!made) r.hidden_.clear();
    }
    if (!made) return fromErrno(errno, Missing::path);
    r.dir_ = std::move(dir);
    file = std::move(made);
    out = std::move(r);
    return ok;
}

Replacement::Replacement(Replacement&& other) noexcept
    : dir_(std::move(other.dir_)),
      device_(other.device_),
      inode_(other.inode_),
      name_(std::move(other.name_)),
      hidden_(std::exchange(other.hidden_, {})) {}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
    if (this != &other) {
        discard();
        dir_ = std::move(other.dir_);
        device_ = other.device_;
        inode_ = other.inode_;
        name_ = std::move(other.name_);
        hidden_ = std::exchange(other.hidden_, {});
    }
    return *this;
}

Replacement::~Replacement() { discard(); }

void Replacement::discard() {
    if (dir_ && !hidden_.empty()) ::unlinkat(dir_.get(), hidden_.c_str(), 0);
    hidden_.clear();
    dir_.reset();
}

std::uint16_t Replacement::commit(int file) {
    if (!dir_) return ok;  // nothing to place
    if (hidden_.empty()) {
        // A name of its own first: the rename below replaces the old entry in one step.
        for (int i = 0; i < attempts && hidden_.empty(); ++i) {
            std::string name = hiddenName();
            if (linkNameless(file, dir_.get(), name)) hidden_ = std::move(name);
            else if (errno != EEXIST) break;
        }
        if (hidden_.empty()) return fromErrno(errno, Missing::path);
    }
    if (::renameat(dir_.get(), hidden_.c_str(), dir_.get(), name_.c_str()) != 0) {
        const std::uint16_t rc = fromErrno(errno, Missing::path);
        discard();
        return rc;
    }
    hidden_.clear();
    dir_.reset();
    return ok;
}

bool Replacement::takes(dev_t device, ino_t inode, const std::string& name) const {
    return dir_ && device == device_ && inode == inode_ && name == name_;
}

}  // namespace dos
