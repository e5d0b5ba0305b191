/*
 * Runs an Xvfb server for the life of an object, and starts programs that are to open their window
 * on X. The constructor forks: the child becomes the server and reports its display number through
 * a pipe, while the parent waits for that number and then sets DISPLAY in its own environment.
 * Without a number display_ stays empty, and running() is false.
 */
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

Xvfb::Xvfb(const std::filesystem::path& framebufferDir, XvfbScreen screen)
    : framebufferDir_(framebufferDir) {
    const std::string size =
        std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
    const std::string dpi = std::to_string(screen.dpi);
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Taken before the fork, so that the child can notice a parent that died before the death
    // signal was set up; that signal would not come any more.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test killed at its timeout must not leave its server running: the server ends
        // with the thread that started it (always a main thread here).
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
        ::close(fds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // `args` holds bare pointers, so this string needs a name to live until execvp.
        const std::string fd = std::to_string(fds[1]);
        // -displayfd: the server takes a free display number and writes it there when ready.
        std::vector<const char*> args{"Xvfb",      "-displayfd", fd.c_str(), "-screen",
                                      "0",         size.c_str(), "-dpi",     dpi.c_str(),
                                      "-nolisten", "tcp",        "-noreset", "-br"};
        if (!framebufferDir.empty()) args.insert(args.end(), {"-fbdir", framebufferDir.c_str()});
        args.push_back(nullptr);
        ::execvp("Xvfb", const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The parent has closed its own write end, so a server that dies early ends the read at once.
    // The ten seconds limit the wait for each byte, not for the whole number.
    char c;
    while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    // pid_ stays set, so the destructor still stops a server that never reported.
    if (number.empty()) return;
    // A server that writes 99 gives ":99".
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

ChildProcess startInWindow(const std::vector<std::string>& argv,
                           const std::filesystem::path& outputDir,
                           const std::vector<std::string>& env, Input input) {
    // SDL picks its drivers from the last two: dummy plays no sound, and x11 keeps it on the X
    // server.
    std::vector<std::string> all = {
        "LUMENTA_HOST",      "LUMENTA_ADAPTER",       "LUMENTA_KEYS",
        "LUMENTA_SNAPSHOTS", "LUMENTA_SOUND_FILE",    "LUMENTA_TEXT_MODE",
        "WAYLAND_DISPLAY",   "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"};
    all.insert(all.end(), env.begin(), env.end());
    return ChildProcess(argv, all, outputDir, input);
}

}  // namespace testsupport
