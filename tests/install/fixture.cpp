/*
 * Runs the installer's routines inside the test process on a scripted host and checks what they
 * leave on the text screen. `startMachine` builds the PC and hooks the host so that key reads and
 * delays copy the console into `screens`. A test then queues its keys, calls `run`, and compares
 * the live screen or those copies with what it expects. The queue, the console and
 * `install::state` are shared by the whole process, so the machine has to be started before keys
 * are pushed or a routine runs. The checks take screen cells counted from 1, while the console's
 * own fields count from 0.
 */
#include "tests/install/fixture.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"
#include "test_machine.h"

namespace installtest {

// The flush pushes buffered bytes out while the stream can still be asked about them. A file that
// could not be opened fails the same test, so both cases throw.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// A file that cannot be opened gives "", the same as an empty one; where that matters, test for
// existence separately.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A linear congruential generator on wrapping unsigned arithmetic, so a size and seed give the
// same bytes on each run. Bits 16 to 23 are taken because the low bits of such a generator repeat
// quickly. Seed 0 starts at v = 1, steps to 0x41C67EA6 and yields 0xC6 first.
std::string patternBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned v = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        v = v * 1103515245u + 12345u;
        b = static_cast<char>(v >> 16);
    }
    return bytes;
}

void InstallerTest::SetUp() {
    driveA = temp.path() / "a";
    driveC = temp.path() / "c";
    fs::create_directories(driveA);
    fs::create_directories(driveC);
    startMachine({{'A', driveA}, {'C', driveC}});
}

// Runs before the fixture's members are destroyed, so the machine stops while the temporary drive
// folders still exist.
void InstallerTest::TearDown() { testsupport::stopMachine(); }

void InstallerTest::startMachine(std::vector<dos::DriveSetup> drives, int dosMajor, int dosMinor) {
    platform::Settings s;
    s.drives = std::move(drives);
    s.dosMajor = dosMajor;
    s.dosMinor = dosMinor;
    auto h = std::make_unique<testsupport::ScriptedHost>();
    h->displayAvailable = false;
    h->keysUsedUpCode = keysUsedUp;
    // Both hooks store whole copies, since the console goes on changing the one live screen. They
    // capture the fixture, which has to outlive the host.
    h->onKeyRead = [this] { screens.atKeys.push_back(console::screen()); };
    h->onWait = [this] { screens.atDelays.push_back(console::screen()); };
    // Taken before the move below hands ownership to the machine. A later `startMachine` replaces
    // this pointer, so don't keep a copy of it across a restart.
    host = h.get();
    testsupport::startMachine(std::move(h), platform::machineSetup(s));
    // Whatever starting the machine recorded is dropped, so the counts in a test begin with its
    // own routine.
    screens = {};
    host->output.clear();
    platform::startDos(s);
    install::state = {};
}

void InstallerTest::startConsole(int mode, const platform::TextScreen* initial) {
    console::start(mode, initial);
    screens = {};
    host->output.clear();
}

void InstallerTest::keys(std::string_view script) { keys(platform::parseKeyScript(script)); }

// Appends to the queue without clearing it; keys left by an earlier run would be read first.
void InstallerTest::keys(const std::vector<platform::ScriptKey>& script) {
    for (const platform::ScriptKey& k : script) platform::keyQueue().push(k.key);
}

// Only `ProgramExit` is turned into a result; another exception passes through and fails the test.
int InstallerTest::run(const std::function<void()>& routine) {
    try {
        routine();
    } catch (const platform::ProgramExit& e) {
        return e.code;
    }
    return returned;
}

// Runs the routine twice, once with each "alt-q y" and once with F1 in its place, and compares the
// screens read by read. For "x alt-q y" the second script is "x f1", and only the third read of
// the first run is expected to show the dialog.
void InstallerTest::expectCancelChangesNothing(const std::function<void()>& setup,
                                               const std::function<void()>& routine,
                                               std::string_view script) {
    const std::vector<platform::ScriptKey> withCancel = platform::parseKeyScript(script);
    std::vector<platform::ScriptKey> withF1;
    std::vector<bool> inDialog(withCancel.size(), false);  // the reads of each Y in the dialog
    for (std::size_t i = 0; i < withCancel.size(); ++i) {
        const auto& k = withCancel[i];
        // Alt-Q counts only with a plain Y right after it; OR with 0x20 folds 'Y' (0x59) into 'y'
        // (0x79). Any other Alt-Q stays in both scripts.
        if (k.key == platform::PcKey{true, 16} && i + 1 < withCancel.size() &&
            !withCancel[i + 1].key.extended && (withCancel[i + 1].key.code | 0x20) == 'y') {
            withF1.push_back({0, {true, platform::key::f1}});
            // Marks the Y and steps over it, so the pair becomes one key in the second script.
            inDialog[++i] = true;
        } else {
            withF1.push_back(k);
        }
    }
    // Equal lengths mean nothing was replaced, and the two runs would then agree without proving
    // anything.
    ASSERT_NE(withF1.size(), withCancel.size()) << "the script has no alt-q y";

    // Clears leftover keys first and the recordings last, as `setup` may itself draw or restart
    // the machine. Keys must be pushed after this call.
    auto fresh = [&] {
        platform::keyQueue().clear();
        setup();
        screens = {};
        host->output.clear();
    };
    fresh();
    keys(withCancel);
    const int exitWithCancel = run(routine);
    // Copied here because the second `fresh` empties `screens` and the second run overwrites the
    // live screen.
    const std::vector<platform::TextScreen> readsWithCancel = screens.atKeys;
    const platform::TextScreen finalWithCancel = screen();

    fresh();
    keys(withF1);
    const int exitWithF1 = run(routine);
    const std::vector<platform::TextScreen> readsWithF1 = screens.atKeys;

    EXPECT_EQ(exitWithCancel, exitWithF1);
    // The marks in `inDialog` go by key position, so they fit the recorded screens only if each
    // key was read exactly once.
    ASSERT_EQ(readsWithCancel.size(), withCancel.size()) << "not every key of the script was read";
    std::vector<platform::TextScreen> kept;
    for (std::size_t i = 0; i < readsWithCancel.size(); ++i) {
        if (!inDialog[i]) {
            kept.push_back(readsWithCancel[i]);
            continue;
        }
        EXPECT_EQ(textIn(readsWithCancel[i], 10, 20, 43),
                  "LUMENTA (series) is not properly installed.")
            << "no cancel dialog at key " << i;
    }
    // With the dialog reads left out, the runs must pair up: seven keys with three "alt-q y" leave
    // four reads on each side.
    ASSERT_EQ(kept.size(), readsWithF1.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(screenDifference(kept[i], readsWithF1[i]), "") << "at key " << i;
    EXPECT_EQ(screenDifference(finalWithCancel, screen()), "") << "at the end";
}

// A reference to the live screen; copy it to compare with a later state.
platform::TextScreen& InstallerTest::screen() { return console::screen(); }

// Stops at the right edge, so the result can be shorter than `length`: column 78 with length 5 on
// 80 columns gives three characters.
std::string textIn(const platform::TextScreen& screen, int row, int column, int length) {
    std::string s;
    for (int x = column; x < column + length && x <= screen.columns; ++x)
        s += static_cast<char>(screen.charAt(x - 1, row - 1));
    return s;
}

std::string InstallerTest::text(int row, int column, int length) {
    return textIn(screen(), row, column, length);
}

std::uint8_t InstallerTest::attrAt(int row, int column) {
    return screen().attrAt(column - 1, row - 1);
}

void InstallerTest::expectCells(const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        const int length = static_cast<int>(c.text.size());
        EXPECT_EQ(text(c.row, c.column, length), c.text)
            << "row " << c.row << ", column " << c.column;
        // Stops at the first wrong attribute, giving one failure for each run of cells instead of
        // one for each cell.
        for (int i = 0; i < length; ++i) {
            if (attrAt(c.row, c.column + i) != c.attr) {
                ADD_FAILURE() << "row " << c.row << ", column " << c.column + i << ": attribute "
                              << std::hex << int(attrAt(c.row, c.column + i)) << ", expected "
                              << int(c.attr) << " (text \"" << c.text << "\")";
                break;
            }
        }
    }
}

// Reports only the first wrong cell. A rectangle whose right is less than its left, or bottom less
// than its top, has no cells and passes.
void InstallerTest::expectFill(int left, int top, int right, int bottom, std::uint8_t ch,
                               std::uint8_t attr) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (screen().charAt(x - 1, y - 1) != ch || screen().attrAt(x - 1, y - 1) != attr) {
                ADD_FAILURE() << "cell column " << x << ", row " << y << " holds "
                              << int(screen().charAt(x - 1, y - 1)) << "/" << std::hex
                              << int(screen().attrAt(x - 1, y - 1)) << ", expected " << std::dec
                              << int(ch) << "/" << std::hex << int(attr);
                return;
            }
}

// Four strips that don't overlap: full width above and below, then the sides over the inner rows
// only. With outer {1, 1, 80, 25} and inner {18, 8, 63, 12} they are rows 1-7, rows 13-25, and
// columns 1-17 and 64-80 of rows 8-12. Where the boxes share an edge the strip is empty.
void InstallerTest::expectFrame(Box outer, Box inner, std::uint8_t attr) {
    expectFill(outer.left, outer.top, outer.right, inner.top - 1, ' ', attr);
    expectFill(outer.left, inner.bottom + 1, outer.right, outer.bottom, ' ', attr);
    expectFill(outer.left, inner.top, inner.left - 1, inner.bottom, ' ', attr);
    expectFill(inner.right + 1, inner.top, outer.right, inner.bottom, ' ', attr);
}

std::vector<std::string> InstallerTest::windowRows() {
    const platform::TextScreen& s = screen();
    std::vector<std::string> rows;
    for (int y = s.winTop; y <= s.winBottom; ++y) {
        std::string row = textIn(s, y + 1, s.winLeft + 1, s.winRight - s.winLeft + 1);
        // On an all-blank row the search gives `npos`, which plus 1 wraps to 0, so the whole row
        // is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// The result has at least one entry: "a\r\nb" gives "a" and "b", and output ending in "\r\n" gives
// a last entry of "".
std::vector<std::string> InstallerTest::writtenLines() const {
    std::vector<std::string> lines;
    std::string_view rest = host->output;
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;
         rest.remove_prefix(end + 2))
        lines.emplace_back(rest.substr(0, end));
    lines.emplace_back(rest);
    return lines;
}

// The cursor is checked in screen cells, not relative to the window.
void InstallerTest::expectConsole(int cursorX, int cursorY, int left, int top, int right,
                                  int bottom, std::uint8_t attr) {
    const platform::TextScreen& s = screen();
    EXPECT_EQ(s.cursorX + 1, cursorX);
    EXPECT_EQ(s.cursorY + 1, cursorY);
    EXPECT_EQ(s.winLeft + 1, left);
    EXPECT_EQ(s.winTop + 1, top);
    EXPECT_EQ(s.winRight + 1, right);
    EXPECT_EQ(s.winBottom + 1, bottom);
    EXPECT_EQ(int(s.attr), int(attr));
}

// Checks the cheap state before the page, so a wrong mode or cursor is named first and hides later
// differences.
std::string screenDifference(const platform::TextScreen& a, const platform::TextScreen& b) {
    auto pair = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    if (a.mode != b.mode) return "mode " + std::to_string(a.mode) + " / " + std::to_string(b.mode);
    if (a.cursorX != b.cursorX || a.cursorY != b.cursorY)
        return "cursor " + pair(a.cursorX, a.cursorY) + " / " + pair(b.cursorX, b.cursorY);
    if (a.winLeft != b.winLeft || a.winTop != b.winTop || a.winRight != b.winRight ||
        a.winBottom != b.winBottom)
        return "window " + pair(a.winLeft, a.winTop) + "-" + pair(a.winRight, a.winBottom) + " / " +
               pair(b.winLeft, b.winTop) + "-" + pair(b.winRight, b.winBottom);
    if (a.attr != b.attr)
        return "attribute " + std::to_string(a.attr) + " / " + std::to_string(b.attr);
    // At least 4000 bytes, an 80 by 25 page of character and attribute pairs, are compared even in
    // a 40-column mode; 80 by 50 makes it 8000. The position counts 160 bytes a row, so byte 162
    // is row 2, column 2.
    const std::size_t shown = std::max<std::size_t>(4000, std::size_t(a.columns * a.rows * 2));
    for (std::size_t i = 0; i < shown; ++i)
        if (a.page[i] != b.page[i])
            return "page byte " + std::to_string(i) + " (row " + std::to_string(i / 160 + 1) +
                   ", column " + std::to_string(i % 160 / 2 + 1) + ")";
    return "";
}

}  // namespace installtest
