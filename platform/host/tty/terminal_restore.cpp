#include "platform/host/tty/terminal_restore.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <span>

namespace platform::terminal {
namespace {

constexpr std::array<int, 5> endingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

// Everything a signal handler needs, in plain storage it may read.
struct RestoreState {
    volatile std::sig_atomic_t armed = 0;
    int ttyFd = -1;
    bool haveModes = false;
    termios modes{};
    std::array<char, 256> leave{};
    std::size_t leaveLength = 0;
    std::array<struct sigaction, endingSignals.size()> previous{};
    struct sigaction previousWinch {};
    std::array<int, 2> wakePipe = {-1, -1};
    EndingHook hook = nullptr;
    // Around a suspension (Ctrl-Z): what leaves the program's modes and what brings them back.
    std::array<char, 64> suspend{}, resume{};
    std::size_t suspendLength = 0, resumeLength = 0;
    bool suspendWrapped = false;
    volatile std::sig_atomic_t resumeOwed = 0;
    struct sigaction previousTstp {
    }, previousCont{};
};

RestoreState state;

// Async-signal-safe: write, tcsetattr, sigaction and raise only.
void putBack() {
    if (state.leaveLength > 0) writeAll(state.ttyFd, {state.leave.data(), state.leaveLength});
    if (state.haveModes) ::tcsetattr(state.ttyFd, TCSADRAIN, &state.modes);
}

// Ends the program by `sig` as if nothing had caught it (the shell sees 128 + signal).
void endBy(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    // A signal is blocked while its own handler runs, so raise() would leave it pending until the
    // return. Unblocked and back at its default action, it ends the program here: SIGTERM (15)
    // shows as 143.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);
}

void onEndingSignal(int sig) {
    const int savedErrno = errno;
    if (state.armed) {
        // Cleared before the work, so the restore runs at most once for each arming.
        state.armed = 0;
        if (state.hook) state.hook();
        putBack();
    }
    endBy(sig);
    errno = savedErrno;
}

// With no terminal to put back: the hook only.
void onEndingSignalWithoutTerminal(int sig) {
    const int savedErrno = errno;
    if (state.hook) state.hook();
    endBy(sig);
    errno = savedErrno;
}

// `handler` for an ending signal, the others held back while it runs.
struct sigaction endingAction(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    for (int s : endingSignals) sigaddset(&sa.sa_mask, s);
    return sa;
}

void onResize(int) {
    const int savedErrno = errno;
    const char b = 1;
    // The pipe does not block: when it is full the byte is dropped, and those already in it still
    // wake the reader.
    if (state.wakePipe[1] >= 0) (void)!::write(state.wakePipe[1], &b, 1);
    errno = savedErrno;
}

// The modes brought back once, after a suspension only: the first thing the program does when
// it goes on (SIGCONT comes before the suspension handler draws the screen again).
void resume() {
    if (!state.resumeOwed) return;
    state.resumeOwed = 0;
    writeAll(state.ttyFd, {state.resume.data(), state.resumeLength});
}

void onContinue(int sig) {
    const int savedErrno = errno;
    resume();
    const auto previous = state.previousCont.sa_handler;
    if ((state.previousCont.sa_flags & SA_SIGINFO) == 0 && previous != SIG_DFL &&
        previous != SIG_IGN)
        previous(sig);
    errno = savedErrno;
}

// The suspension handler there was (ncurses', which stops the program and draws its screen
// again when it goes on), with the modes left before it and brought back after it.
void onSuspend(int sig) {
    const int savedErrno = errno;
    writeAll(state.ttyFd, {state.suspend.data(), state.suspendLength});
    state.resumeOwed = 1;
    state.previousTstp.sa_handler(sig);
    resume();  // where SIGCONT was held back
    errno = savedErrno;
}

std::size_t copyInto(std::span<char> to, std::string_view from) {
    const std::size_t n = std::min(from.size(), to.size());
    std::memcpy(to.data(), from.data(), n);
    return n;
}

}  // namespace

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        bytes.remove_prefix(std::size_t(w));
    }
}

void arm(int ttyFd) {
    // A second pass would save onEndingSignal as the previous handler, and disarm() would then
    // reinstall it.
    if (state.armed) return;
    state.ttyFd = ttyFd;
    state.haveModes = ::tcgetattr(ttyFd, &state.modes) == 0;
    state.leaveLength = 0;
    // The pipe outlives disarm() and is used again by the next arming.
    if (state.wakePipe[0] < 0) {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) state.wakePipe = {fds[0], fds[1]};
    }
    const struct sigaction sa = endingAction(onEndingSignal);
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction(endingSignals[i], &sa, &state.previous[i]);
    struct sigaction winch {};
    winch.sa_handler = onResize;
    winch.sa_flags = SA_RESTART;
    sigemptyset(&winch.sa_mask);
    ::sigaction(SIGWINCH, &winch, &state.previousWinch);
    // Set once the fields the handler reads are filled. A signal before this ends the program
    // without a restore, and arm() itself has changed no modes.
    state.armed = 1;
}

void setLeaveSequence(std::string_view bytes) { state.leaveLength = copyInto(state.leave, bytes); }

void wrapSuspension(std::string_view suspend, std::string_view resume) {
    if (!state.armed || state.suspendWrapped || suspend.empty()) return;
    struct sigaction now {};
    if (::sigaction(SIGTSTP, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) != 0 ||
        now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN)
        return;  // nobody suspends the program's screen: nothing to wrap
    state.suspendLength = copyInto(state.suspend, suspend);
    state.resumeLength = copyInto(state.resume, resume);
    state.previousTstp = now;
    struct sigaction wrapped = now;
    wrapped.sa_handler = onSuspend;
    struct sigaction cont {};
    cont.sa_handler = onContinue;
    cont.sa_flags = SA_RESTART;
    sigemptyset(&cont.sa_mask);
    if (::sigaction(SIGCONT, &cont, &state.previousCont) != 0) return;
    state.suspendWrapped = ::sigaction(SIGTSTP, &wrapped, nullptr) == 0;
    if (!state.suspendWrapped) ::sigaction(SIGCONT, &state.previousCont, nullptr);
}

void setEndingHook(EndingHook hook) { state.hook = hook; }

void armEndingHook() {
    const struct sigaction sa = endingAction(onEndingSignalWithoutTerminal);
    for (int s : endingSignals) {
        struct sigaction now {};
        // A signal ignored from the start (nohup, a background job) stays ignored; one that
        // has a handler (the terminal's) keeps it.
        if (::sigaction(s, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 &&
            now.sa_handler == SIG_DFL)
            ::sigaction(s, &sa, nullptr);
    }
}

void disarm() {
    if (!state.armed) return;
    state.armed = 0;
    if (state.haveModes) ::tcsetattr(state.ttyFd, TCSADRAIN, &state.modes);
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction(endingSignals[i], &state.previous[i], nullptr);
    ::sigaction(SIGWINCH, &state.previousWinch, nullptr);
    if (state.suspendWrapped) {
        ::sigaction(SIGTSTP, &state.previousTstp, nullptr);
        ::sigaction(SIGCONT, &state.previousCont, nullptr);
    }
    state.suspendWrapped = false;
    takeResize();
}

bool armed() { return state.armed != 0; }

// A signal that arrives meanwhile stays pending until the destructor restores the old mask, then
// meets whatever handler is installed by then.
EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t block;
    sigemptyset(&block);
    for (int s : endingSignals) sigaddset(&block, s);
    ::sigprocmask(SIG_BLOCK, &block, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int resizeFd() { return state.wakePipe[0]; }

bool takeResize() {
    // Several resizes count as one: the pipe is read until it is empty.
    bool any = false;
    char buf[64];
    while (state.wakePipe[0] >= 0 && ::read(state.wakePipe[0], buf, sizeof buf) > 0) any = true;
    return any;
}

}  // namespace platform::terminal
