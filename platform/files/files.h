#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The programs' own files on the host's disk (snapshots, pictures, the sound file, a driver
// file), opened so that nothing planted there can hold a program or redirect its writes:
// - no open waits: a FIFO or a device where a regular file belongs is refused, never waited on;
// - a name is looked up beneath its folder's descriptor and a link there is never followed;
// - the type is checked on the descriptor that is then read;
// - a file written anew is made under a fresh name and takes the old name's place, so a link
//   or another file at the name is replaced, never written through.
namespace files {

// Owns one descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) reset(std::exchange(other.fd_, -1));
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Why a file could not be used, in words for a message ("not a regular file", or the system's).
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view notRegular = "not a regular file";
inline constexpr std::string_view tooLarge = "too large";

// A folder, opened once: what is done in it later starts from this descriptor.
Fd openFolder(const std::filesystem::path& folder);

// The names a folder holds, "." and ".." left out.
std::vector<std::string> namesIn(int folder);
// The same, or nothing with errno telling why, for callers that map the host's errors.
std::optional<std::vector<std::string>> tryNamesIn(int folder);

// The regular file `name` of `folder`, whole; more than maxBytes is refused ("too large").
std::vector<std::uint8_t> readFile(int folder, const std::string& name, std::size_t maxBytes);

// Takes `name` away from `folder`: false when it is still there (a folder, say). A link is
// removed itself, never what it leads to.
bool removeName(int folder, const std::string& name);

// A temporary: a file being made, under a hidden name that says who made it (".lumenta-",
// the boot id, the process id namespace and the process id of its maker, and a number), so
// that a later run can tell its own kind's leftovers from a user's dot file, and whether their
// maker still runs. While a temporary is claimed, an ending signal's handler finds it.
class Temporary {
public:
    Temporary() = default;
    Temporary(Temporary&& other) noexcept;
    Temporary& operator=(Temporary&& other) noexcept;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    // Still claimed: the entry is removed.
    ~Temporary();

    // A fresh name of this process in `folder` (a descriptor that outlives the claim), known
    // to the ending signals from now on, before anything is made under it. False (errno
    // EMFILE) when too many are claimed already.
    bool claim(int folder);
    const std::string& name() const { return name_; }
    bool claimed() const { return slot_ >= 0; }
    // The name no longer needs removing: it was renamed, or nothing of ours was made under it.
    void forget();
    // Removes the entry and forgets it.
    void remove();

private:
    int folder_ = -1;
    std::string name_;
    int slot_ = -1;
};

// For a handler of the signals that end the program: removes every claimed temporary.
// Async-signal-safe.
void removeTemporaries() noexcept;

// True when `name` of `folder` is a temporary of a maker that no longer runs, and it has
// been removed. A user's own file, or a living maker's, is left alone.
bool removeIfLeftover(int folder, const std::string& name);

// A file made under a fresh hidden name of a folder, to take `name`'s place. Whatever the
// name holds (a file, a link) is replaced by the rename, never opened; a FIFO, a device or a
// folder there is refused at the start. Not put in place, the hidden file is removed again.
class NewFile {
public:
    NewFile(int folder, std::string name);
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    int fd() const { return fd_.get(); }
    // Its name until it is put in place.
    const std::string& temporaryName() const { return hidden_.name(); }
    // Writes all of `bytes` at `offset`; the count written (less: the reason is in errno).
    std::size_t writeAt(std::span<const std::uint8_t> bytes, std::uint64_t offset);
    // Puts the file in the name's place; writing through fd() may go on after.
    void putInPlace();
    // Closes the descriptor once in place; false (the reason in errno) when the system
    // reports a write it could not finish.
    bool close();

private:
    int folder_;
    std::string name_;
    Temporary hidden_;
    Fd fd_;
};

// `bytes` as the whole new content of `name` in `folder`, by a NewFile.
void writeFile(int folder, const std::string& name, std::span<const std::uint8_t> bytes);

// A path split into its folder, opened, and its last part. A path that ends in a folder
// (empty last part, ".", "..") is refused as not a regular file.
struct Place {
    Fd folder;
    std::string name;
};
Place placeOf(const std::filesystem::path& file);

}  // namespace files
