/*
 * Reads, lists, removes and replaces files by name beneath an open folder descriptor, and turns
 * most host errors into FileError. A replacement runs through NewFile: claim a hidden name, create
 * the file under it, write, rename it over the target, close. The hidden name stays claimed until
 * the rename succeeds, so an exception on the way lets the destructor remove the unfinished file.
 * The folder descriptor is borrowed and must stay open for as long as the NewFile lives.
 */
#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {
namespace {

// O_NONBLOCK lets the open of a FIFO return at once, so that the type can be checked afterwards;
// O_NOCTTY keeps a terminal from becoming the controlling one.
constexpr int readFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
constexpr int makeFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
constexpr int hiddenTries = 100;

[[noreturn]] void fail(int error) {
    // A link where the file belongs is refused by O_NOFOLLOW; ENXIO is a FIFO without a
    // reader or a device without its hardware.
    if (error == ELOOP || error == ENXIO) throw FileError(std::string(notRegular));
    throw FileError(std::strerror(error));
}

bool regular(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// What `name` of `folder` holds may be replaced by a new file: nothing, a file or a link.
void mayReplace(int folder, const std::string& name) {
    // A failed look, a missing name included, counts as replaceable; a real obstacle then shows up
    // in the create or the rename.
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode))
        throw FileError(std::string(notRegular));
}

}  // namespace

void Fd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

Fd openFolder(const std::filesystem::path& folder) {
    // The parent path of a bare "notes.txt" is empty, which means the current folder here.
    Fd fd(::open(folder.empty() ? "." : folder.c_str(),
                 O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) fail(errno);
    return fd;
}

std::optional<std::vector<std::string>> tryNamesIn(int folder) {
    // The listing reads a descriptor of its own, so the folder's stays where it is.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return std::nullopt;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        // fdopendir takes over the descriptor only on success, so it is closed here, and that
        // close may overwrite the errno the caller reads.
        const int error = errno;
        ::close(own);
        errno = error;
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(dir);
    return names;
}

std::vector<std::string> namesIn(int folder) {
    auto names = tryNamesIn(folder);
    if (!names) fail(errno);
    return std::move(*names);
}

std::vector<std::uint8_t> readFile(int folder, const std::string& name, std::size_t maxBytes) {
    const Fd fd(::openat(folder, name.c_str(), readFlags));
    if (!fd) fail(errno);
    if (!regular(fd.get())) throw FileError(std::string(notRegular));
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) return bytes;
        // Tested before the append, so the result never exceeds maxBytes; a file of exactly that
        // size passes.
        if (bytes.size() + std::size_t(n) > maxBytes) throw FileError(std::string(tooLarge));
        bytes.insert(bytes.end(), block, block + n);
    }
}

bool removeName(int folder, const std::string& name) {
    // A name already missing counts as success, since the caller only wants it gone.
    return ::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
}

NewFile::NewFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {
    if (name_.empty() || name_ == "." || name_ == ".." || name_.find('/') != std::string::npos)
        throw FileError(std::string(notRegular));
    mayReplace(folder_, name_);
    // A fresh name each try: O_EXCL never opens what someone else put there.
    for (int i = 0; i < hiddenTries && !fd_; ++i) {
        if (!hidden_.claim(folder_)) fail(errno);
        // fd_ is empty on each pass, so reset closes nothing and errno still tells why openat
        // failed.
        fd_.reset(::openat(folder_, hidden_.name().c_str(), makeFlags, 0666));
        if (fd_) break;
        const int error = errno;
        // Forgotten, not removed: after EEXIST the entry under that name is someone else's.
        hidden_.forget();
        if (error != EEXIST) fail(error);
    }
    if (!fd_) fail(EEXIST);
}

// Members go in reverse order: the descriptor closes first, then hidden_ removes its entry if
// still claimed.
NewFile::~NewFile() = default;

std::size_t NewFile::writeAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 ends the loop too, and sets no errno; writeFile clears errno beforehand
        // and reports EIO for that case.
        if (n <= 0) break;
        done += std::size_t(n);
    }
    return done;
}

void NewFile::putInPlace() {
    // After a successful rename the claim is gone, so a second call does nothing.
    if (!hidden_.claimed()) return;
    // A FIFO or a device put at the name meanwhile is refused as at the start.
    mayReplace(folder_, name_);
    if (::renameat(folder_, hidden_.name().c_str(), folder_, name_.c_str()) != 0) fail(errno);
    hidden_.forget();
}

bool NewFile::close() {
    const int fd = fd_.get();
    // Given up before the close, so the destructor cannot close the same number again, even when
    // close reports an error.
    fd_.release();
    return fd < 0 || ::close(fd) == 0;
}

void writeFile(int folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    NewFile file(folder, name);
    errno = 0;
    if (file.writeAt(bytes, 0) != bytes.size()) fail(errno ? errno : EIO);
    file.putInPlace();
    if (!file.close()) fail(errno);
}

Place placeOf(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..") throw FileError(std::string(notRegular));
    return {openFolder(file.parent_path()), name};
}

}  // namespace files
