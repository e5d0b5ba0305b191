#include "platform/host/terminal/terminal_host.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/terminal/page_layout.h"
#include "platform/host/tty/colour_map.h"
#include "platform/host/tty/curses_screen.h"
#include "platform/host/tty/key_decoder.h"
#include "platform/host/tty/terminal_restore.h"

namespace platform {
namespace {

using terminal::PageLayout;

constexpr int inputFd = 0;
constexpr int outputFd = 1;
constexpr Millis finalStretchMs = 2;   // the last part of a wait sleeps in the clock
constexpr Millis presentEveryMs = 50;  // while the program runs without waiting

std::string programName() { return program_invocation_short_name; }

// What the terminal shows, cell by cell, so that a present writes only what changed.
struct Shadow {
    static constexpr std::uint32_t unknown = 0xFFFFFFFF;
    bool valid = false;
    PageLayout layout;
    int columns = 0, rows = 0;
    std::vector<std::uint32_t> cells;

    void reset(const PageLayout& l, int cols, int pageRows) {
        valid = true;
        layout = l;
        columns = cols;
        rows = pageRows;
        cells.assign(std::size_t(cols) * std::size_t(pageRows), unknown);
    }
};

class TerminalHost final : public Host {
public:
    explicit TerminalHost(const TextScreen& page)
        : decoder_(curses_.charset().input(curses_.metaSwitched())), page_(page) {}
    ~TerminalHost() override { close(); }

    const terminal::CursesScreen& curses() const { return curses_; }

    Clock& clock() override { return clock_; }

    void poll() override {
        showPage();
        takeInput(0);
    }

    void waitInput() override {
        showPage();
        while (keyQueue().empty()) {
            if (!inputOpen_ && !decoder_.pending()) {
                exitMessage_ = programName() + ": standard input ended while waiting for a key";
                throw ProgramExit{exitcode::keysUsedUp};
            }
            takeInput(-1);
        }
    }

    void waitUntil(Millis t) override {
        showPage();
        for (Millis left = t - clock_.realNow(); left > finalStretchMs; left = t - clock_.realNow())
            takeInput(int(left - finalStretchMs / 2));
        clock_.waitUntil(t);
    }

    bool openGraphics(const Surface&) override { return false; }
    void closeGraphics() override {}

    // The text the program wrote last, since anything else changed the page: the lines it
    // leaves on the screen at its end if it does not put the user's screen back.
    void consoleOutput(std::string_view cp437) override {
        lastWritten_ += cp437;
        presentAsWritten(cp437.find('\n') != std::string_view::npos);
    }
    void screenChanged() override {
        lastWritten_.clear();
        presentAsWritten(false);
    }

    // Nothing is presented here: leaving the alternate screen takes it away at once. What
    // the program wrote last is written again on the normal screen, where it stays.
    void finish(int) override {
        const bool wasOpen = curses_.open();
        close();
        if (!wasOpen || lastWritten_.empty()) return;
        std::string text;
        for (char c : lastWritten_) {
            if (c == '\r' || c == '\n')
                text += c;  // line ends as they were written
            else if (c != '\a')
                text += curses_.charset().text(std::string_view(&c, 1));
        }
        if (text.empty()) return;  // only bells: nothing to leave on the screen
        if (text.back() != '\n') text += "\r\n";
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        lastWritten_.clear();
    }

private:
    void close() {
        curses_.close();
        if (!exitMessage_.empty()) {
            std::fprintf(stderr, "%s\n", exitMessage_.c_str());
            exitMessage_.clear();
        }
    }

    // The program may run a long while without waiting (a copy of large files): what it
    // writes reaches the terminal at every line end, and at least every presentEveryMs
    // between. It is not held back while the terminal is too small: only waits are.
    void presentAsWritten(bool lineEnd) {
        if (!curses_.open()) return;
        if (!lineEnd && clock_.realNow() - lastPresent_ < presentEveryMs) return;
        takeNewSize();
        present();
    }

    // Presents the page; while the terminal is too small, asks for more room and holds the
    // program there (keys typed meanwhile are dropped: the user cannot see what they do).
    void showPage() {
        while (!present()) takeInput(-1, true);
    }

    bool present() {
        lastPresent_ = clock_.realNow();
        const TextScreen& s = page_;
        const PageLayout l =
            terminal::layoutPage(curses_.columns(), curses_.rows(), s.columns, s.rows, s.cursorY);
        if (!l.fits) {
            if (!requestShown_) showEnlargeRequest();
            return false;
        }
        if (requestShown_ || !shadow_.valid || !(shadow_.layout == l) ||
            shadow_.columns != s.columns || shadow_.rows != s.rows) {
            curses_.erase();
            shadow_.reset(l, s.columns, s.rows);
            requestShown_ = false;
        }
        for (int r = 0; r < l.rows; ++r) {
            const int y = l.firstRow + r;
            for (int x = 0; x < s.columns; ++x) {
                const std::uint8_t ch = s.charAt(x, y), attr = s.attrAt(x, y);
                const std::uint32_t cell = std::uint32_t(ch) | std::uint32_t(attr) << 8;
                std::uint32_t& shown =
                    shadow_.cells[std::size_t(y) * std::size_t(s.columns) + std::size_t(x)];
                if (shown == cell) continue;
                shown = cell;
                curses_.put(l.top + r, l.left + x, ch, terminal::styleFor(attr, curses_.colours()));
            }
        }
        const int cy = std::clamp(s.cursorY - l.firstRow, 0, l.rows - 1);
        const int cx = std::clamp(s.cursorX, 0, s.columns - 1);
        curses_.cursor(l.top + cy, l.left + cx, true);
        curses_.refresh();
        return true;
    }

    void showEnlargeRequest() {
        const int cols = curses_.columns(), rows = curses_.rows();
        const std::vector<std::string> lines = terminal::enlargeRequest(cols, rows);
        curses_.erase();
        const int top = std::max(0, (rows - int(lines.size())) / 2);
        for (std::size_t i = 0; i < lines.size(); ++i)
            curses_.text(top + int(i), std::max(0, (cols - int(lines[i].size())) / 2), lines[i]);
        curses_.cursor(0, 0, false);
        curses_.refresh();
        requestShown_ = true;
        shadow_.valid = false;
    }

    // Takes the terminal's new size if it was resized; the next present draws it all.
    bool takeNewSize() {
        if (!terminal::takeResize()) return false;
        winsize ws{};
        if (ioctl(outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            curses_.resize(ws.ws_row, ws.ws_col);
        shadow_.valid = false;
        requestShown_ = false;
        return true;
    }

    // One wait in poll(2) for input or a resize, up to timeoutMs (-1: no limit); a pending
    // Esc shortens it to the end of the escape timeout. Keys typed while the request to
    // enlarge shows (before this wait or after a resize during it) are dropped.
    void takeInput(int timeoutMs, bool discard = false) {
        discard = discard || requestShown_;
        if (decoder_.pending()) {
            const int left = int(std::max<Millis>(0, escDeadline_ - clock_.realNow()));
            timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
        }
        pollfd fds[2] = {{inputOpen_ ? inputFd : -1, POLLIN, 0}, {terminal::resizeFd(), POLLIN, 0}};
        const int rc = ::poll(fds, 2, timeoutMs);
        std::vector<PcKey> keys;
        if (rc > 0 && fds[1].revents && takeNewSize()) present();
        if (rc > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            std::uint8_t buf[256];
            const ssize_t n = ::read(inputFd, buf, sizeof buf);
            if (n > 0) {
                decoder_.feed(std::span(buf, std::size_t(n)), keys);
                escDeadline_ = clock_.realNow() + terminal::escapeTimeoutMs;
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                inputOpen_ = false;
                decoder_.flush(keys);
            }
        }
        if (decoder_.pending() && clock_.realNow() >= escDeadline_) decoder_.flush(keys);
        if (discard || requestShown_) return;
        for (const PcKey& k : keys) keyQueue().push(k);
    }

    RealClock clock_;
    terminal::CursesScreen curses_;
    terminal::KeyDecoder decoder_;
    Millis escDeadline_ = 0;
    Millis lastPresent_ = 0;
    bool inputOpen_ = true;
    bool requestShown_ = false;
    Shadow shadow_;
    std::string exitMessage_;
    std::string lastWritten_;
    const TextScreen& page_;
};

}  // namespace

std::unique_ptr<Host> makeTerminalHost(const TextScreen& page, std::string_view without) {
    if (!isatty(outputFd))
        throw std::runtime_error(programName() + ": standard output is not a terminal" +
                                 (without.empty() ? "" : " (" + std::string(without) + ")"));
    auto host = std::make_unique<TerminalHost>(page);
    using Failure = terminal::CursesScreen::Failure;
    if (!host->curses().open()) {
        const Failure f = host->curses().failure();
        const char* term = std::getenv("TERM");
        const std::string type = std::string("\"") + (term ? term : "") + "\"";
        throw std::runtime_error(programName() + " needs a full-screen terminal: " +
                                 (f == Failure::noCursorAddressing
                                      ? type + " cannot place the cursor"
                                      : "the type " + type + " is unknown here"));
    }
    return host;
}

}  // namespace platform
