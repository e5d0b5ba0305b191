/*
 * Draws on the console and checks the bytes a StreamPresenter sends to a pipe or a
 * pseudo-terminal. The fixture installs a host that hands console output to the presenter; a test
 * then draws, drains the other end of the descriptor and compares the bytes. Terminal tests also
 * replay those bytes through a small emulator and compare its cells with the console's own page.
 * Closing output appears only once the fixture's finish has run, so tests drain before and after
 * it.
 */
#include "platform/host/tty/stream_presenter.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/host/host.h"
#include "platform/host/tty/colour_map.h"
#include "tests/support/test_machine.h"

namespace {

using platform::StreamPresenter;

// A host whose text goes through a presenter, as the window host's text phases do.
class PresentingHost final : public platform::Host {
public:
    // Holds the descriptor without closing it: the tests, or Pty's destructor, do that.
    explicit PresentingHost(int fd) : presenter(console::screen(), fd) {}
    platform::Clock& clock() override { return clock_; }
    void poll() override {}
    void waitInput() override {}
    void waitUntil(platform::Millis t) override { clock_.waitUntil(t); }
    bool openGraphics(const platform::Surface&) override { return false; }
    void closeGraphics() override {}
    void consoleOutput(std::string_view cp437) override { presenter.consoleOutput(cp437); }
    void screenChanged() override { presenter.screenChanged(); }
    void finish(int) override { presenter.finish(); }

    StreamPresenter presenter;

private:
    platform::VirtualClock clock_;
};

// Returns once nothing has arrived for 20 ms, so the writing end may stay open. Writer and reader
// share one thread, so whatever is written between two drains has to fit the kernel's buffer, or a
// blocking write would hang.
std::string drain(int fd) {
    std::string out;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 20) > 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, std::size_t(n));
    }
    return out;
}

// The lesson's two text phases in small: the display warning, then the notice's panels.
void warning() {
    console::writeLn("Detected EGA Monochrome graphics display.");
    console::write("Program display may appear distorted.  Continue (Y/N):  ");
    console::writeChar('y');
    console::writeLn();
    console::write("\xDA\xC4\xBF\r\n");
    console::gotoXY(1, 1);  // the cursor alone is no full-screen operation
}

// Text starts in column 6, the window's second column plus four blanks. Panel one stands on row 2
// because of the writeLn, and panel two on row 7. The plain-text test relies on this: one empty
// line first, four between the panels, five blanks before each.
void notice() {
    console::window(1, 1, 80, 25);
    console::textAttr(0x07);
    console::clrScr();
    console::window(2, 1, 79, 6);
    console::textAttr(0x4E);
    console::clrScr();
    console::writeLn();
    console::write("    Panel one \xB0\xB3");
    console::window(2, 7, 79, 16);
    console::textAttr(0x1F);
    console::clrScr();
    console::write("    Panel two");
    console::window(1, 1, 80, 25);
    console::textAttr(0x07);
    // Where the cursor is left matters: the tests expect the shell's prompt on this row.
    console::gotoXY(1, 24);
}

class StreamPresenterTest : public ::testing::Test {
protected:
    void start(int fd) {
        testsupport::startMachine(std::make_unique<PresentingHost>(fd));
        console::start(platform::textmode::c80);
    }
    // The host's finish comes first because it writes the presenter's closing output. TearDown
    // stops the machine again afterwards, so stopMachine has to bear a second call.
    void finish() {
        platform::host().finish(0);
        testsupport::stopMachine();
    }
    void TearDown() override { testsupport::stopMachine(); }
};

TEST_F(StreamPresenterTest, PlainTextOnAPipe) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    start(fds[1]);
    warning();
    EXPECT_EQ(drain(fds[0]),
              "Detected EGA Monochrome graphics display.\n"
              "Program display may appear distorted.  Continue (Y/N):  y\n"
              "┌─┐\n");
    notice();
    EXPECT_EQ(drain(fds[0]), "") << "a pipe gets the page at the end, not while it is drawn";
    finish();
    EXPECT_EQ(drain(fds[0]),
              "\n"
              "     Panel one ░│\n"
              "\n\n\n\n"
              "     Panel two\n");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(StreamPresenterTest, NothingAtAllStaysNothing) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    start(fds[1]);
    // The page is still blank here, so not even empty lines may come out.
    finish();
    EXPECT_EQ(drain(fds[0]), "");
    ::close(fds[0]);
    ::close(fds[1]);
}

// Just enough of a terminal to replay what the presenter sent: cursor addressing, erase,
// SGR colours, CR, LF, and UTF-8 text.
struct VirtualTerminal {
    struct Cell {
        char32_t ch = U' ';
        // The same colours that SGR 0 restores and that attribute 0x07 stands for.
        int fg = 7, bg = 0;
    };
    int columns, rows;
    std::vector<Cell> cells;
    // Counted from 0, while the escape sequences count from 1.
    int x = 0, y = 0, fg = 7, bg = 0;
    int scrolled = 0;

    VirtualTerminal(int c, int r) : columns(c), rows(r), cells(std::size_t(c * r)) {}
    Cell& at(int cx, int cy) { return cells[std::size_t(cy * columns + cx)]; }

    // Moves down without touching x, so a line that lacks its CR shows up as misplaced text. On
    // the last row the top row is dropped, a blank one is added below and the scroll is counted.
    void lineFeed() {
        if (++y < rows) return;
        y = rows - 1;
        ++scrolled;
        cells.erase(cells.begin(), cells.begin() + columns);
        cells.resize(std::size_t(columns * rows));
    }
    // Parameters apply in order, so a leading 0 resets before the colours are set: 0;93;41 ends as
    // fg 93 - 90 + 8 = 11 and bg 41 - 40 = 1. Other codes are ignored.
    void sgr(const std::vector<int>& ps) {
        for (int p : ps) {
            if (p == 0)
                fg = 7, bg = 0;
            else if (p >= 30 && p <= 37)
                fg = p - 30;
            else if (p >= 90 && p <= 97)
                fg = p - 90 + 8;
            else if (p >= 40 && p <= 47)
                bg = p - 40;
        }
    }
    // No parsing state survives a call, so sequences and characters must be whole; the tests join
    // their drained pieces first.
    void play(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const unsigned char b = bytes[i];
            if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t j = i + 2;
                // A missing parameter reads as 0. "3;10H" gives {3, 10}, hence y = 2 and x = 9; a
                // bare "H" gives {0}, the top left corner.
                std::vector<int> ps{0};
                while (j < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[j]))) {
                    if (bytes[j] == ';')
                        ps.push_back(0);
                    else
                        ps.back() = ps.back() * 10 + (bytes[j] - '0');
                    ++j;
                }
                const char final = bytes[j];
                if (final == 'H') {
                    y = std::max(1, ps[0]) - 1;
                    x = ps.size() > 1 ? std::max(1, ps[1]) - 1 : 0;
                } else if (final == 'J' && ps[0] == 2) {
                    cells.assign(cells.size(), Cell{});
                } else if (final == 'm') {
                    sgr(ps);
                } else if (final == 'C') {
                    // Cells that are skipped keep what they showed.
                    x += std::max(1, ps[0]);
                }
                i = j + 1;
                continue;
            }
            if (b == '\r') {
                x = 0;
                ++i;
                continue;
            }
            if (b == '\n') {
                lineFeed();
                ++i;
                continue;
            }
            // The lead byte gives the length, and each further byte adds six bits: E2 96 91
            // becomes 0x2, 0x96, then 0x2591, the light shade.
            const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
            for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (bytes[i + k] & 0x3F);
            i += n;
            // Wrapping waits for the next character, so x may rest at `columns`. Eighty characters
            // followed by CR LF therefore take one row, not two.
            if (x >= columns) {
                x = 0;
                lineFeed();
            }
            at(x, y) = {cp, fg, bg};
            ++x;
        }
    }
};

// A pseudo-terminal of a given size, in raw mode so the bytes arrive as they were sent.
struct Pty {
    // Both stay -1 if openpty fails; the constructor reports nothing, so each test asserts on
    // master before using it.
    int master = -1, slave = -1;
    Pty(int columns, int rows) {
        winsize ws{};
        ws.ws_col = std::uint16_t(columns);
        ws.ws_row = std::uint16_t(rows);
        if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return;
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
};

class StreamPresenterOnTerminal : public StreamPresenterTest {
protected:
    void SetUp() override {
        const char* term = std::getenv("TERM");
        // Copied, because setenv may invalidate the string getenv returned.
        if (term) savedTerm_ = term;
        ::setenv("TERM", "xterm-256color", 1);
    }
    void TearDown() override {
        StreamPresenterTest::TearDown();
        if (savedTerm_)
            ::setenv("TERM", savedTerm_->c_str(), 1);
        else
            ::unsetenv("TERM");
    }

    // Every page cell as the terminal shows it: the same character in the mapped colours.
    void expectShowsPage(VirtualTerminal& vt, int firstRow) {
        // Page row r is looked for on terminal row r - firstRow. Page rows below the terminal's
        // last go unchecked, as row 25 does on a 24-row terminal.
        const platform::TextScreen& s = console::screen();
        for (int r = 0; r < s.rows && r - firstRow < vt.rows; ++r) {
            if (r < firstRow) continue;
            for (int c = 0; c < s.columns; ++c) {
                const auto& cell = vt.at(c, r - firstRow);
                const auto style = platform::terminal::styleFor(s.attrAt(c, r), 16);
                // A failed ASSERT leaves only this helper; the calling test goes on.
                ASSERT_EQ(cell.ch, platform::cp437::toUnicode(s.charAt(c, r)))
                    << "row " << r << " column " << c;
                ASSERT_EQ(cell.fg, style.fg) << "row " << r << " column " << c;
                ASSERT_EQ(cell.bg, style.bg) << "row " << r << " column " << c;
            }
        }
    }

    std::optional<std::string> savedTerm_;
};

TEST_F(StreamPresenterOnTerminal, StreamThenPagePaintedInPlace) {
    Pty pty(80, 30);
    ASSERT_GE(pty.master, 0);
    start(pty.slave);
    warning();
    const std::string streamed = drain(pty.master);
    EXPECT_EQ(streamed,
              "Detected EGA Monochrome graphics display.\r\n"
              "Program display may appear distorted.  Continue (Y/N):  y\r\n"
              "┌─┐\r\n");

    notice();
    const std::string painted = drain(pty.master);
    EXPECT_EQ(painted.find("\x1b[2J"), painted.rfind("\x1b[2J")) << "cleared once";
    // Attribute 0x4E is background 4 and foreground 14. The PC numbers red 4 where ANSI numbers it
    // 1, hence 41, and bright yellow becomes 93.
    EXPECT_NE(painted.find("\x1b[0;93;41m"), std::string::npos) << "yellow on red";
    EXPECT_NE(painted.find("\x1b[0;97;44m"), std::string::npos) << "white on blue";

    finish();
    const std::string ending = drain(pty.master);
    EXPECT_EQ(ending, "\x1b[0m\x1b[24;1H") << "the prompt follows on row 24";

    VirtualTerminal vt(80, 30);
    // Played as one stream, since painting starts from whatever the streamed warning left on the
    // terminal.
    vt.play(streamed + painted + ending);
    expectShowsPage(vt, 0);
    EXPECT_EQ(vt.x, 0);
    EXPECT_EQ(vt.y, 23);
}

TEST_F(StreamPresenterOnTerminal, UpdatesOnlyWhatChanged) {
    Pty pty(80, 25);
    ASSERT_GE(pty.master, 0);
    start(pty.slave);
    notice();
    drain(pty.master);
    console::gotoXY(10, 3);
    console::write("Z");
    const std::string update = drain(pty.master);
    // Address the cell, set its colours, write it, reset, then put the cursor after it. Attribute
    // 0x07 is still in force, so Z is grey on black inside the red panel.
    EXPECT_EQ(update, "\x1b[3;10H\x1b[0;37;40mZ\x1b[0m\x1b[3;11H");
    console::gotoXY(1, 24);
    EXPECT_EQ(drain(pty.master), "") << "a cursor move alone paints nothing";
    finish();
}

TEST_F(StreamPresenterOnTerminal, SmallTerminalGetsThePageRowByRowAtTheEnd) {
    Pty pty(80, 24);  // the classic size: one row short of the page
    ASSERT_GE(pty.master, 0);
    start(pty.slave);
    warning();
    const std::string streamed = drain(pty.master);
    notice();
    EXPECT_EQ(drain(pty.master), "");
    finish();
    const std::string rows = drain(pty.master);
    std::size_t lineEnds = 0;
    for (std::size_t p = rows.find("\r\n"); p != std::string::npos; p = rows.find("\r\n", p + 1))
        ++lineEnds;
    EXPECT_EQ(lineEnds, 23u) << "rows 1 to 23 ended, the prompt goes on row 24";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(rows.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "starts on a cleared screen";

    VirtualTerminal vt(80, 24);
    vt.play(streamed + rows);
    // The warning left the cursor on the fourth row. Without the clear and the move home, 23 more
    // line ends would scroll the terminal three times.
    EXPECT_EQ(vt.scrolled, 0);
    expectShowsPage(vt, 0);
    EXPECT_EQ(vt.y, 23);
    EXPECT_EQ(vt.x, 0);
}

}  // namespace
