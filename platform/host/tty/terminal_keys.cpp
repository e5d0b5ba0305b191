/*
 * Each wait switches the terminal to unechoed, character-at-a-time input, polls once, and pushes
 * the keys decoded from what it read to keyQueue(). Bytes the decoder still holds as pending carry
 * over to later calls, along with their deadline. Once the input has ended, a wait no longer
 * touches the terminal.
 */
#include "platform/host/tty/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/tty/terminal_restore.h"

namespace platform::terminal {

TerminalKeys::KeyMode::KeyMode(int fd) : fd_(fd) {
    if (!::isatty(fd) || ::tcgetattr(fd, &saved_) != 0) return;
    termios modes = saved_;
    // Ending signals put the saved modes back, unless someone already looks after them.
    armedHere_ = !terminal::armed();
    if (armedHere_) terminal::arm(fd);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    set_ = ::tcsetattr(fd, TCSANOW, &modes) == 0;
}

TerminalKeys::KeyMode::~KeyMode() {
    // The handlers go last: a signal that comes before the modes are back still finds them armed.
    if (set_) ::tcsetattr(fd_, TCSANOW, &saved_);
    if (armedHere_) terminal::disarm();
}

bool TerminalKeys::wait(int timeoutMs) {
    if (!open_) return decoder_.pending();
    const KeyMode keyMode(fd_);
    if (decoder_.pending()) {
        // With 30 ms left, a timeoutMs of 200 or of -1 becomes 30, so the poll cannot outlast the
        // deadline.
        const int left = static_cast<int>(std::max<Millis>(0, escDeadline_ - clock_.realNow()));
        timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
    }
    pollfd fd{fd_, POLLIN, 0};
    std::vector<PcKey> keys;
    if (::poll(&fd, 1, timeoutMs) > 0) {
        std::uint8_t buf[256];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            decoder_.feed(std::span(buf, static_cast<std::size_t>(n)), keys);
            escDeadline_ = clock_.realNow() + terminal::escapeTimeoutMs;
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            open_ = false;
            decoder_.flush(keys);
        }
    }
    if (decoder_.pending() && clock_.realNow() >= escDeadline_) decoder_.flush(keys);
    for (const PcKey& k : keys) keyQueue().push(k);
    return open_ || decoder_.pending();
}

}  // namespace platform::terminal
