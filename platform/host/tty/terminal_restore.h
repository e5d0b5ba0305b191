#pragma once

#include <signal.h>

#include <string_view>

namespace platform::terminal {

// Puts the user's terminal back however the program ends. `arm` saves the terminal's modes
// and installs handlers for the signals that end a program (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGABRT): a handler restores the modes, writes `leaveSequence` and re-raises the signal, so
// the shell sees the usual status (128 + signal). SIGWINCH only wakes the waiting host.
// Process-wide: one terminal per process.
void arm(int ttyFd);
// The bytes that leave full-screen mode (known once the terminal type is read).
void setLeaveSequence(std::string_view bytes);
// Where a handler suspends the program on Ctrl-Z (ncurses' own), `suspend` is written before
// it stops and `resume` when it goes on: modes the terminal keeps that the handler does not
// know of. Undone by `disarm`.
void wrapSuspension(std::string_view suspend, std::string_view resume);
// Runs first in the handler of an ending signal, before the terminal is put back (nullptr:
// nothing). It must be async-signal-safe.
using EndingHook = void (*)() noexcept;
void setEndingHook(EndingHook hook);
// Without a terminal (a headless run): the ending signals that nothing handles run the hook,
// then end the program as they would have. A terminal armed later takes them over, hook and all.
void armEndingHook();
// Writes all of `bytes` to `fd`, as far as it takes them; async-signal-safe.
void writeAll(int fd, std::string_view bytes);
// Normal ending: modes back as saved, previous signal handlers back. Idempotent.
void disarm();
bool armed();

// Holds the ending signals back while the terminal is being put back normally, so that a
// handler never runs half-way through (the signal is delivered when this ends).
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Readable when the terminal was resized; `takeResize` empties it and tells whether it was.
int resizeFd();
bool takeResize();

}  // namespace platform::terminal
