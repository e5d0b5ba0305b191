// Temporaries that say who made them, and the leftovers of makers that are gone.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/files/files.h"

namespace files {
namespace {

constexpr std::string_view prefix = ".lumenta-";
constexpr std::size_t bootIdLength = 32;  // the kernel's boot id without its dashes
// ".lumenta-", the boot id and three numbers of at most 20 digits, with their dashes.
constexpr std::size_t longestName = prefix.size() + bootIdLength + 3 * 21;

// Who made a temporary: this boot, this process id namespace, this process.
struct Maker {
    std::string bootId;                   // empty: unknown
    unsigned long long pidNamespace = 0;  // 0: unknown
    long pid = 0;
};

// This process as a maker; the process id is asked each time (a child made by fork is
// another maker).
Maker self() {
    static const Maker booted = [] {
        Maker m;
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(in, id);
        std::erase(id, '-');
        if (id.size() == bootIdLength &&
            std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(c) != 0; }))
            m.bootId = id;
        struct stat st {};
        if (::stat("/proc/self/ns/pid", &st) == 0) m.pidNamespace = st.st_ino;
        return m;
    }();
    Maker m = booted;
    m.pid = ::getpid();
    return m;
}

// The digits of `s` from `at` up to a dash (or the end when `last`); nullopt if none.
std::optional<unsigned long long> number(std::string_view s, std::size_t& at, bool last) {
    const std::size_t end = last ? s.size() : s.find('-', at);
    if (end == std::string_view::npos || end == at || end - at > 20) return std::nullopt;
    unsigned long long n = 0;
    for (std::size_t i = at; i < end; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned long long>(s[i] - '0');
    }
    at = end + 1;
    return n;
}

// The maker that `name` says made it; nullopt for any other name.
std::optional<Maker> makerOf(std::string_view name) {
    if (!name.starts_with(prefix) || name.size() < prefix.size() + bootIdLength + 1)
        return std::nullopt;
    Maker m;
    m.bootId = name.substr(prefix.size(), bootIdLength);
    for (char c : m.bootId)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    std::size_t at = prefix.size() + bootIdLength;
    if (name[at++] != '-') return std::nullopt;
    const auto ns = number(name, at, false), pid = number(name, at, false),
               count = number(name, at, true);
    if (!ns || !pid || !count) return std::nullopt;
    m.pidNamespace = *ns;
    m.pid = static_cast<long>(*pid);
    return m;
}

constexpr std::size_t slotCount = 32;

// The claimed names, in plain storage a signal handler may read: a slot is filled before
// `used` is set and emptied after it is cleared.
struct Slot {
    volatile std::sig_atomic_t used = 0;
    int folder = -1;
    std::array<char, longestName + 1> name{};
};
std::array<Slot, slotCount> slots;

bool claimedHere(std::string_view name) {
    return std::any_of(slots.begin(), slots.end(),
                       [name](const Slot& s) { return s.used && name == s.name.data(); });
}

// False while the maker may still run: another boot's maker is gone, one of this boot and
// process id namespace is gone when its process is; a maker of another namespace, or one
// nothing is known of, may be running.
bool gone(const Maker& m) {
    const Maker me = self();
    if (me.bootId.empty() || m.bootId == std::string(bootIdLength, '0')) return false;
    if (m.bootId != me.bootId) return true;
    if (me.pidNamespace == 0 || m.pidNamespace != me.pidNamespace) return false;
    if (m.pid <= 0) return false;
    if (m.pid == me.pid) return true;  // ours, and not claimed now: an earlier process's
    return ::kill(static_cast<pid_t>(m.pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

Temporary::Temporary(Temporary&& other) noexcept
    : folder_(other.folder_),
      name_(std::move(other.name_)),
      slot_(std::exchange(other.slot_, -1)) {}

Temporary& Temporary::operator=(Temporary&& other) noexcept {
    if (this != &other) {
        remove();
        folder_ = other.folder_;
        name_ = std::move(other.name_);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

Temporary::~Temporary() { remove(); }

bool Temporary::claim(int folder) {
    forget();
    static unsigned long counter = 0;
    const Maker me = self();
    // A boot id unknown is written as zeros, which no boot has: nobody takes it for theirs.
    const std::string boot = me.bootId.empty() ? std::string(bootIdLength, '0') : me.bootId;
    std::array<char, longestName + 1> buf{};
    std::snprintf(buf.data(), buf.size(), "%.*s%s-%llu-%ld-%lu", int(prefix.size()), prefix.data(),
                  boot.c_str(), me.pidNamespace, me.pid, ++counter);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (s.used) continue;
        s.folder = folder;
        s.name = buf;
        s.used = 1;
        folder_ = folder;
        name_ = buf.data();
        slot_ = static_cast<int>(i);
        return true;
    }
    errno = EMFILE;
    return false;
}

void Temporary::forget() {
    if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].used = 0;
    slot_ = -1;
    name_.clear();
}

void Temporary::remove() {
    if (slot_ >= 0) ::unlinkat(folder_, name_.c_str(), 0);
    forget();
}

void removeTemporaries() noexcept {
    for (Slot& s : slots)
        if (s.used) ::unlinkat(s.folder, s.name.data(), 0);
}

bool removeIfLeftover(int folder, const std::string& name) {
    const auto maker = makerOf(name);
    if (!maker || claimedHere(name) || !gone(*maker)) return false;
    // Only a regular file of this user's: whatever else has the name is not ours.
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return false;
    return ::unlinkat(folder, name.c_str(), 0) == 0;
}

}  // namespace files
