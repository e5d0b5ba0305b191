#include "platform/dos/replacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

constexpr int attempts = 16;

// Gives the nameless file `file` the name `name` in `dir`; never replaces an entry.
bool linkNameless(int file, int dir, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc, the privileged form.
    return errno == ENOENT && ::linkat(file, "", dir, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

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
        if (!r.hidden_.claim(r.dir_.get())) return tooManyOpenFiles;
        made.reset(::openat(r.dir_.get(), r.hidden_.name().c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!made) {
            const int error = errno;
            r.hidden_.forget();
            errno = error;
        }
    }
    if (!made) return fromErrno(errno, Missing::path);
    file = std::move(made);
    out = std::move(r);
    return ok;
}

Replacement::Replacement(Replacement&& other) noexcept { *this = std::move(other); }

Replacement& Replacement::operator=(Replacement&& other) noexcept {
    if (this != &other) {
        discard();
        dir_ = std::move(other.dir_);
        device_ = other.device_;
        inode_ = other.inode_;
        name_ = std::move(other.name_);
        hidden_ = std::move(other.hidden_);
    }
    return *this;
}

Replacement::~Replacement() { discard(); }

void Replacement::discard() {
    hidden_.remove();
    dir_.reset();
}

std::uint16_t Replacement::commit(int file, Placing placing) {
    if (!dir_) return ok;  // nothing to place
    if (placing == Placing::discard) {
        discard();
        return ok;
    }
    const int dir = dir_.get();
    if (!hidden_.claimed()) {
        // A new name takes the file straight away: no moment with a second name.
        if (linkNameless(file, dir, name_)) {
            dir_.reset();
            return ok;
        }
        if (errno != EEXIST) return fromErrno(errno, Missing::path);
        // A name of its own first, known to the ending signals from before it exists: the
        // rename below replaces the old entry in one step.
        for (int i = 0; i < attempts && !hidden_.claimed(); ++i) {
            if (!hidden_.claim(dir)) return tooManyOpenFiles;
            if (linkNameless(file, dir, hidden_.name())) break;
            const int error = errno;
            hidden_.forget();
            if (error != EEXIST) {
                errno = error;
                break;
            }
        }
        if (!hidden_.claimed()) return fromErrno(errno, Missing::path);
    }
    if (::renameat(dir, hidden_.name().c_str(), dir, name_.c_str()) != 0) {
        const int error = errno;
        discard();
        return fromErrno(error, Missing::path);
    }
    hidden_.forget();
    dir_.reset();
    return ok;
}

bool Replacement::takes(dev_t device, ino_t inode, const std::string& name) const {
    return dir_ && device == device_ && inode == inode_ && name == name_;
}

}  // namespace dos
