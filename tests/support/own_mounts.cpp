/*
 * Forks a child that moves into a mount namespace of its own, runs a callback there and sends the
 * resulting string back through a pipe. The first byte tells the cases apart: '+' comes before the
 * callback's answer, '-' means no namespace could be had. The two mount helpers act on the
 * namespace of whoever calls them, so they belong inside the callback.
 */
#include "own_mounts.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

namespace {

namespace fs = std::filesystem;

bool writeFileText(const char* file, const std::string& text) {
    int fd = ::open(file, O_WRONLY);
    if (fd < 0) return false;
    // The kernel wants an id map in a single write, so a short write counts as failure and is not
    // continued.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of our own: as root directly, otherwise inside a user namespace that
// maps us to root.
bool enterOwnMounts() {
    // Read before unshare: inside a new user namespace without a map, both calls would give the
    // overflow id instead.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // Without privileges, gid_map can be written only after setgroups has been denied.
        writeFileText("/proc/self/setgroups", "deny");
        if (!writeFileText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeFileText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Nothing mounted here may reach the parent's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

std::optional<std::string> inOwnMounts(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    // Text still buffered would be copied into the child and could come out twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        std::string answer = enterOwnMounts() ? "+" + body() : "-";
        const char* p = answer.data();
        std::size_t left = answer.size();
        while (left > 0) {
            ssize_t n = ::write(channel[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    // Reading to the end comes before waitpid, since a child with an answer larger than the pipe
    // holds would otherwise never finish. The end shows only because the parent has closed its own
    // write end.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Not even the mark arrived, as when the body crashes. A body that returns an empty string
    // sends "+" and gives "" below.
    if (answer.empty()) return "child ended without an answer";
    if (answer[0] == '-') return std::nullopt;
    return answer.substr(1);
}

bool mountTmpfs(const fs::path& at, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    return ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool remountReadOnly(const fs::path& at) {
    return ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace testsupport
