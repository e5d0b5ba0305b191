#pragma once

#include <termios.h>

#include "platform/clock/clock.h"
#include "platform/host/tty/key_decoder.h"

// Keys typed in the terminal by a host that does not own it otherwise: the window host's,
// while no window is open (the text phases: the display warning's answer).
namespace platform::terminal {

class TerminalKeys {
public:
    explicit TerminalKeys(const RealClock& clock, int fd = 0) : clock_(clock), fd_(fd) {}

    // Waits up to timeoutMs (-1: no limit) for typed keys and puts them in keyQueue(). While
    // it waits the terminal neither echoes nor waits for a line end, and any ending signal
    // puts it back. Returns false once the input has ended.
    bool wait(int timeoutMs);
    // Takes what has been typed already, without waiting.
    void poll() { (void)wait(0); }

private:
    // Character-at-a-time input without echo, for as long as it lives.
    class KeyMode {
    public:
        explicit KeyMode(int fd);
        ~KeyMode();
        KeyMode(const KeyMode&) = delete;
        KeyMode& operator=(const KeyMode&) = delete;

    private:
        int fd_;
        termios saved_{};
        bool set_ = false;
        bool armedHere_ = false;
    };

    const RealClock& clock_;
    int fd_;
    KeyDecoder decoder_;
    Millis escDeadline_ = 0;
    bool open_ = true;
};

}  // namespace platform::terminal
