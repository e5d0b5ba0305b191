/*
 * Runs a sway compositor without a screen in a temporary folder and drives it with the swaymsg and
 * grim commands. The constructor writes the configuration, forks, and waits for sway's two sockets
 * to appear. Their names, kept in display_ and ipc_, are what the other methods use to reach it.
 * An empty display_ marks a start that did not get ready. The destructor ends sway before it
 * deletes the folder.
 */
#include "sway.h"

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

constexpr uid_t unprivileged = 65534;  // nobody

// Inside single quotes the shell leaves all but the quote itself alone, so each quote closes the
// string, adds an escaped one and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Standard output of `command`, run by the shell; nullopt when it fails.
std::optional<std::string> outputOf(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // pclose waits for the shell and gives its status; output from a command that failed is
    // dropped.
    return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

}  // namespace

Sway::Sway(int width, int height) {
    char name[] = "/tmp/sway-test-XXXXXX";
    if (!::mkdtemp(name)) return;
    runtime_ = name;
    {
        // The inner block closes the file, and so flushes it, before sway can read it. Floating
        // windows without borders at 0 0 keep their own size, so a position in the window is the
        // same position on the screen.
        std::ofstream config(runtime_ / "config");
        config << "output HEADLESS-1 resolution " << width << "x" << height << "\n"
               << "xwayland disable\n"
               << "default_border none\n"
               << "default_floating_border none\n"
               << "for_window [app_id=\".*\"] floating enable, move position 0 0\n";
    }
    const bool root = ::geteuid() == 0;
    // mkdtemp makes a folder only its owner can enter. The child gives up root, so without the new
    // owner it could neither read its configuration nor create its sockets.
    if (root && (::chown(name, unprivileged, unprivileged) != 0 ||
                 ::chown((runtime_ / "config").c_str(), unprivileged, unprivileged) != 0))
        return;
    const std::string runtime = runtime_.string(), config = (runtime_ / "config").string();
    const std::string runtimeVar = "XDG_RUNTIME_DIR=" + runtime, homeVar = "HOME=" + runtime;
    const std::string log = (runtime_ / "log").string();
    // Taken before the fork so the child can compare it with getppid(): a parent that died before
    // the prctl call would trigger no signal.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Ends with the test that started it, even when that is killed at its timeout.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
        // The order matters: after setuid the process no longer has the right to change its
        // groups.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged) != 0 ||
                     ::setuid(unprivileged) != 0))
            ::_exit(126);
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout))
            ::_exit(126);
        // This list replaces the whole environment, so the caller's display settings do not reach
        // sway. The pixman renderer draws in software and needs no graphics card.
        const char* env[] = {runtimeVar.c_str(),
                             homeVar.c_str(),
                             "WLR_BACKENDS=headless",
                             "WLR_LIBINPUT_NO_DEVICES=1",
                             "WLR_RENDERER=pixman",
                             "PATH=/usr/bin:/bin",
                             nullptr};
        ::execle("/usr/bin/sway", "sway", "-c", config.c_str(), nullptr, env);
        ::_exit(127);
    }
    // Ready once both of its sockets are there.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends when both names are known, when sway has exited, or after 20 seconds.
    while (std::chrono::steady_clock::now() < end && (display_.empty() || ipc_.empty())) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(runtime_, error)) {
            const std::string file = entry.path().filename();
            // Skips the lock file beside the Wayland socket, whose name begins the same way.
            if (!entry.is_socket(error)) continue;
            if (file.starts_with("wayland-")) display_ = file;
            if (file.starts_with("sway-ipc.")) ipc_ = entry.path();
        }
        int status = 0;
        // The call has reaped sway, so pid_ is cleared to keep the destructor from signalling an
        // id that may be in use again.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A display without the control socket is no use here, so both failures look the same to
    // callers.
    if (ipc_.empty()) display_.clear();
}

Sway::~Sway() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!runtime_.empty()) fs::remove_all(runtime_, ignored);
}

std::vector<std::string> Sway::environment() const {
    // DISPLAY without '=' asks ChildProcess to remove the variable, which keeps a program from
    // turning to an X11 display.
    return {"WAYLAND_DISPLAY=" + display_, "XDG_RUNTIME_DIR=" + runtime_.string(), "DISPLAY",
            "SDL_VIDEODRIVER=wayland"};
}

std::string Sway::tree() const {
    return outputOf("swaymsg -s " + quoted(ipc_) + " -t get_tree").value_or("");
}

bool Sway::command(const std::string& command) const {
    return outputOf("swaymsg -s " + quoted(ipc_) + " " + quoted(command)).has_value();
}

std::optional<Screenshot> Sway::grab(const Area& a) const {
    // The form grim takes: x 10, y 20, width 300 and height 200 give "10,20 300x200".
    const std::string geometry = std::to_string(a.x) + "," + std::to_string(a.y) + " " +
                                 std::to_string(a.width) + "x" + std::to_string(a.height);
    const auto ppm = outputOf("WAYLAND_DISPLAY=" + quoted(display_) +
                              " XDG_RUNTIME_DIR=" + quoted(runtime_.string()) + " grim -t ppm -g " +
                              quoted(geometry) + " - 2>/dev/null");
    if (!ppm) return std::nullopt;
    // P6, width, height, 255, one blank, then the pixels.
    int width = 0, height = 0, most = 0, used = 0;
    // %n stores the characters read so far but is not counted in the result, hence 3. For the
    // header "P6\n4 2\n255\n", `used` is 10, the pixels start at 11 and take 3 * 4 * 2 = 24 bytes,
    // so at least 35 are needed.
    if (std::sscanf(ppm->c_str(), "P6 %d %d %d%n", &width, &height, &most, &used) != 3 ||
        most != 255)
        return std::nullopt;
    const std::size_t start = std::size_t(used) + 1, bytes = 3 * std::size_t(width) * height;
    if (ppm->size() < start + bytes) return std::nullopt;
    Screenshot s{width, height, std::vector<std::uint8_t>(bytes)};
    std::copy_n(ppm->begin() + std::ptrdiff_t(start), bytes, s.rgb.begin());
    return s;
}

}  // namespace testsupport
