// The installer in a real terminal: tmux runs it from the series disk, keys are sent to it
// and the pane is read back.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "tests/install/fixture.h"
#include "tmux.h"

namespace {

using namespace installtest;
using testsupport::shellQuote;

const fs::path disk = LUMENTA_DISK_DIR;

class Terminal : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"lumenta-install"};
    fs::path home = temp.path() / "home";
    std::optional<testsupport::Tmux> tmux;

    void SetUp() override {
        if (!testsupport::haveTmux()) GTEST_SKIP() << "no tmux";
        fs::create_directories(home);
        // The pane shows a line of its own, runs the installer, then says how it ended.
        // The default drive table, as a user has it: A: and B: the disk, C: the home folder.
        // The pane's shell outlives a Ctrl-C that ends the installer.
        const std::string run =
            "trap true INT; printf 'before-install\\n'; env -u LUMENTA_DRIVES -u LUMENTA_HOST "
            "HOME=" +
            shellQuote(home.string()) + " " + shellQuote((disk / "INSTALL").string()) +
            "; echo exit=$?; sleep 60";
        tmux.emplace(80, 25, run);
        ASSERT_TRUE(tmux->started());
    }

    std::string pane(bool colours = false) { return tmux->capture(colours); }
    // Waits until the pane shows `text`; gives up after ten seconds.
    bool shows(const std::string& text) { return tmux->waitForText(text); }
    void send(const std::string& keys) { tmux->keys(keys); }
};

TEST_F(Terminal, WelcomeAndCancelPutTheTerminalBack) {
    ASSERT_TRUE(shows("All Rights Reserved.")) << pane();  // the welcome's last line
    const std::string coloured = pane(true);
    EXPECT_NE(coloured.find("\x1b[30m\x1b[42mWELCOME TO INSTALL"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x1b[94mLUMENTA (series)"), std::string::npos);
    EXPECT_NE(pane().find("░░░░░░░░░░                   INSTALL VERSION 1.0"), std::string::npos);

    send("M-q");
    ASSERT_TRUE(shows("Do you wish to continue(Y/N):")) << pane();  // the dialog's last row
    const std::string dialog = pane();
    EXPECT_NE(dialog.find("LUMENTA (series) is not properly installed."), std::string::npos);
    EXPECT_NE(dialog.find("┌────"), std::string::npos);
    EXPECT_NE(dialog.find("────┘"), std::string::npos);
    EXPECT_NE(dialog.find("│     Do you wish to continue(Y/N):          │"), std::string::npos);

    send("y");  // the welcome screen counts as answered: the greeting box follows
    ASSERT_TRUE(shows("Install provides an easy way to load the")) << pane();
    send("M-q");
    ASSERT_TRUE(shows("is not properly installed.")) << pane();
    send("n");
    ASSERT_TRUE(shows("exit=0")) << pane();
    const std::string after = pane();
    EXPECT_TRUE(after.starts_with("before-install\nexit=0\n")) << after;
    EXPECT_EQ(after.find("░"), std::string::npos);
}

TEST_F(Terminal, CtrlCPutsTheTerminalBack) {
    ASSERT_TRUE(shows("WELCOME TO INSTALL")) << pane();
    send("C-c");
    ASSERT_TRUE(shows("exit=")) << pane();
    const std::string after = pane();
    EXPECT_TRUE(after.starts_with("before-install\nexit=")) << after;
    EXPECT_EQ(after.find("░"), std::string::npos);
}

// What the pane shows and the key that answers it, from the welcome to the copy into
// C:\LUMENTA, then to the end.
struct Step {
    const char* waitFor;
    const char* keys;
};
constexpr Step toTheCopy[] = {
    {"WELCOME TO INSTALL", "x"},         {"Good luck, and enjoy LUMENTA (series)", "x"},
    {"Source drive is:  A:", "Enter"},   {"Drive options found:  [A] [B] [C]", "c"},
    {"Is this choice O.K. (Y/N)?", "y"}, {"Do you wish to:", "h"},
};
constexpr Step theCopy{"INSTALL will make the directory LUMENTA.", "y"};
constexpr Step afterTheCopy[] = {{"Press any key...", "x"}, {"to run INSTALL again.", "x"}};

void answer(const testsupport::Tmux& tmux, std::span<const Step> steps) {
    for (const Step& s : steps) {
        ASSERT_TRUE(tmux.waitForText(s.waitFor)) << s.waitFor << "\n" << tmux.capture();
        tmux.keys(s.keys);
    }
}

TEST_F(Terminal, WholeInstallation) {
    answer(*tmux, toTheCopy);
    answer(*tmux, std::span(&theCopy, 1));
    answer(*tmux, afterTheCopy);
    ASSERT_TRUE(shows("exit=0")) << pane();
    EXPECT_TRUE(pane().starts_with("before-install\nexit=0\n")) << pane();
    EXPECT_EQ(readBytes(home / "LUMENTA" / "TALVEN.EXE"), readBytes(disk / "TALVEN.EXE"));
    EXPECT_EQ(readBytes(home / "LUMENTA" / "TERMS.DOC"), readBytes(disk / "TERMS.DOC"));
}

// The series disk with a large TALVEN.EXE, the pane that installs from it, and the installer
// caught as the copy of TALVEN.EXE gets under way.
class LargeCopy : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"lumenta-install"};
    fs::path home = temp.path() / "home", floppy = temp.path() / "floppy";
    std::optional<testsupport::Tmux> tmux;
    pid_t installer = 0;
    int watch = -1;

    void SetUp() override {
        if (!testsupport::haveTmux()) GTEST_SKIP() << "no tmux";
        fs::create_directories(home);
        fs::create_directories(floppy);
        for (const auto& e : fs::directory_iterator(disk))
            if (e.path().filename() != "TALVEN.EXE")
                fs::copy_file(e.path(), floppy / e.path().filename());
        // Large enough that the copy takes a while on any machine; a sparse file costs no room.
        std::ofstream(floppy / "TALVEN.EXE") << "MZ";
        fs::resize_file(floppy / "TALVEN.EXE", 256u << 20);
        // The first read of TALVEN.EXE is the sign that its copy is under way.
        watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, (floppy / "TALVEN.EXE").c_str(), IN_ACCESS), 0);

        const std::string run =
            "env -u LUMENTA_DRIVES -u LUMENTA_HOST HOME=" + shellQuote(home.string()) + " " +
            shellQuote((floppy / "INSTALL").string()) + "; echo exit=$?; sleep 60";
        tmux.emplace(80, 25, run);
        ASSERT_TRUE(tmux->started());
        answer(*tmux, toTheCopy);
        ASSERT_TRUE(tmux->waitForText(theCopy.waitFor)) << tmux->capture();
        // The pane's shell runs the installer as its one child.
        const std::string shell = tmux->display("#{pane_pid}");
        std::ifstream children("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                               std::to_string(std::stoi(shell)) + "/children");
        ASSERT_TRUE(children >> installer);
        tmux->keys(theCopy.keys);
        pollfd ready{watch, POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 60'000), 1) << "the copy of TALVEN.EXE did not start\n"
                                                << tmux->capture();
    }
    void TearDown() override {
        if (watch >= 0) ::close(watch);
    }
};

// SIGTERM while the installer copies a large TALVEN.EXE: no part of it is left under the
// series' name, what was copied before is whole, and the terminal is put back.
TEST_F(LargeCopy, ACopyStoppedBySigtermLeavesNoPartOfAFile) {
    ASSERT_EQ(::kill(installer, SIGTERM), 0);
    ASSERT_TRUE(tmux->waitForText("exit=143")) << tmux->capture();
    EXPECT_EQ(tmux->display("#{alternate_on}"), "0\n");
    EXPECT_EQ(tmux->capture().find("░"), std::string::npos) << tmux->capture();
    const fs::path installed = home / "LUMENTA";
    ASSERT_TRUE(fs::is_directory(installed));
    EXPECT_FALSE(fs::exists(installed / "TALVEN.EXE")) << fs::file_size(installed / "TALVEN.EXE");
    int copied = 0;
    for (const auto& e : fs::directory_iterator(installed)) {
        SCOPED_TRACE(e.path().filename().string());
        ASSERT_TRUE(fs::exists(floppy / e.path().filename()));  // no other name, hidden or not
        EXPECT_EQ(readBytes(e.path()), readBytes(floppy / e.path().filename()));
        ++copied;
    }
    EXPECT_GT(copied, 0);  // the documents before it
}

// The screen follows the copy: held still in the middle of TALVEN.EXE, the installer has
// shown every file's line up to TALVEN.EXE's own.
TEST_F(LargeCopy, EachFileIsShownAsItsCopyStarts) {
    ASSERT_EQ(::kill(installer, SIGSTOP), 0);
    // Still reading it: the copy has not ended.
    bool reading = false;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(installer) + "/fd")) {
        std::error_code ec;
        reading = reading || fs::read_symlink(fd.path(), ec) == floppy / "TALVEN.EXE";
    }
    const std::string talven = " Copying A:\\TALVEN.EXE to C:\\LUMENTA\\TALVEN.EXE";
    const bool shown = tmux->waitForText(talven);
    ::kill(installer, SIGCONT);
    ASSERT_TRUE(reading) << "TALVEN.EXE is not open: the copy is over";
    ASSERT_TRUE(shown) << tmux->capture();
    const std::string pane = tmux->capture();
    // The box has scrolled: the lines of the last documents before it.
    EXPECT_NE(pane.find(" Copying A:\\TERMS.DOC to C:\\LUMENTA\\TERMS.DOC"), std::string::npos)
        << pane;
    EXPECT_NE(pane.find(" File A:\\PELSKA.EXE not found!"), std::string::npos) << pane;
    answer(*tmux, afterTheCopy);
    ASSERT_TRUE(tmux->waitForText("exit=0")) << tmux->capture();
    EXPECT_EQ(fs::file_size(home / "LUMENTA" / "TALVEN.EXE"), 256u << 20);
}

// What the pane shows, escapes read: colours dropped, the line-drawing set (between SO and SI)
// as the characters it draws.
std::string shownCharacters(const std::string& escaped) {
    static const std::map<char, std::string> drawn = {
        {'a', "▒"}, {'q', "─"}, {'x', "│"}, {'l', "┌"}, {'k', "┐"}, {'m', "└"}, {'j', "┘"},
        {'t', "├"}, {'u', "┤"}, {'v', "┴"}, {'w', "┬"}, {'n', "┼"}, {'0', "█"}};
    std::string out;
    bool drawing = false;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '\x1b' && i + 1 < escaped.size() && escaped[i + 1] == '[') {
            i += 2;  // a control sequence: to its final byte
            while (i < escaped.size() && (escaped[i] < 0x40 || escaped[i] > 0x7E)) ++i;
        } else if (c == '\x1b') {
            i += 2;  // a character set chosen
        } else if (c == '\x0e' || c == '\x0f') {
            drawing = c == '\x0e';
        } else if (auto d = drawn.find(c); drawing && d != drawn.end()) {
            out += d->second;
        } else {
            out += c;
        }
    }
    return out;
}

// Terminals outside UTF-8: in the C locale, tmux and GNU screen show the welcome and the cancel
// dialog as in UTF-8, cell for cell: the same characters, the lines from the line-drawing
// set, the light shade as its checkerboard.
TEST(TerminalEncodings, TheCLocaleShowsWhatUtf8Shows) {
    if (!testsupport::haveTmux()) GTEST_SKIP() << "no tmux";
    if (std::system("command -v screen >/dev/null") != 0) GTEST_SKIP() << "no GNU screen";
    testsupport::TempFolder temp{"lumenta-install"};
    // The session ends with the pane that shows it, rather than detach and outlive the test.
    std::ofstream(temp.path() / "screenrc") << "startup_message off\nautodetach off\n";
    const std::string install = "HOME=" + shellQuote(temp.path().string()) + " " +
                                shellQuote((disk / "INSTALL").string()) +
                                "; echo exit=$?; sleep 60";
    struct Run {
        const char* what;
        std::string command;
    } runs[] = {
        {"tmux, UTF-8", "env -u LUMENTA_DRIVES -u LUMENTA_HOST LANG=C.UTF-8 " + install},
        {"tmux, C", "env -u LUMENTA_DRIVES -u LUMENTA_HOST LANG=C " + install},
        {"GNU screen, C", "env -u LUMENTA_DRIVES -u LUMENTA_HOST LANG=C screen -c " +
                              shellQuote((temp.path() / "screenrc").string()) + " sh -c " +
                              shellQuote(install)},
    };
    std::vector<std::array<std::string, 2>> screens;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        testsupport::Tmux tmux(80, 25, r.command);
        ASSERT_TRUE(tmux.started());
        std::array<std::string, 2> shown;
        ASSERT_TRUE(tmux.waitForText("All Rights Reserved.")) << tmux.capture();
        shown[0] = shownCharacters(tmux.capture(true));
        tmux.keys("M-q");
        ASSERT_TRUE(tmux.waitForText("Do you wish to continue(Y/N):")) << tmux.capture();
        shown[1] = shownCharacters(tmux.capture(true));
        tmux.keys("n");
        ASSERT_TRUE(tmux.waitForText("exit=0")) << tmux.capture();
        screens.push_back(shown);
    }
    // The documented fallback of the one character the line-drawing set lacks.
    std::string expected = screens[0][0];
    for (std::size_t at; (at = expected.find("░")) != std::string::npos;)
        expected.replace(at, std::string("░").size(), "▒");
    for (std::size_t i = 1; i < screens.size(); ++i) {
        EXPECT_EQ(screens[i][0], expected) << runs[i].what;
        EXPECT_EQ(screens[i][1], screens[0][1]) << runs[i].what;
    }
}

// Terminals of other kinds: one without an alternate screen (the Linux console's own type) is
// cleared at the end, the cursor on its first row; the version gate's refusal leaves its
// warning on the normal screen; a terminal that cannot place the cursor gets one line.
TEST(TerminalTypes, EveryEndingLeavesTheScreenAsItShould) {
    if (!testsupport::haveTmux()) GTEST_SKIP() << "no tmux";
    testsupport::TempFolder temp{"lumenta-install"};
    const std::string warning = "     It has detected version 2.11.";
    struct Case {
        const char* env;
        std::vector<Step> steps;
        const char* exit;
        std::function<void(const std::string& pane)> check;
    } cases[] = {
        {"TERM=linux",
         {{"WELCOME TO INSTALL", "M-q"}, {"is not properly installed.", "n"}},
         "exit=0",
         [](const std::string& pane) { EXPECT_TRUE(pane.starts_with("exit=0\n")) << pane; }},
        {"TERM=linux",
         {{"WELCOME TO INSTALL", "C-c"}},
         "exit=130",
         [](const std::string& pane) { EXPECT_TRUE(pane.starts_with("exit=130\n")) << pane; }},
        {"TERM=linux LUMENTA_DOS_VERSION=2.11",
         {{"WARNING!", "n"}},
         "exit=0",
         [&](const std::string& pane) {
             EXPECT_NE(pane.find(warning + "\n"), std::string::npos) << pane;
             EXPECT_NE(pane.find("(Y/N):\nexit=0\n"), std::string::npos) << pane;
         }},
        {"LUMENTA_DOS_VERSION=2.11",
         {{"WARNING!", "n"}},
         "exit=0",
         [&](const std::string& pane) {
             EXPECT_TRUE(pane.starts_with("before-install\n                            WARNING!\n"))
                 << pane;
             EXPECT_NE(pane.find(warning + "\n"), std::string::npos) << pane;
         }},
        {"TERM=dumb",
         {},
         "exit=1",
         [](const std::string& pane) {
             EXPECT_TRUE(
                 pane.starts_with("before-install\nINSTALL needs a full-screen terminal: \"dumb\" "
                                  "cannot place the cursor\nexit=1\n"))
                 << pane;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        const std::string run =
            "trap true INT; printf 'before-install\\n'; env -u LUMENTA_DRIVES -u LUMENTA_HOST "
            "HOME=" +
            shellQuote(temp.path().string()) + " " + c.env + " " +
            shellQuote((disk / "INSTALL").string()) + "; echo exit=$?; sleep 60";
        testsupport::Tmux tmux(80, 25, run);
        ASSERT_TRUE(tmux.started());
        answer(tmux, c.steps);
        ASSERT_TRUE(tmux.waitForText(c.exit)) << tmux.capture();
        const std::string pane = tmux.capture();
        EXPECT_EQ(pane.find("░"), std::string::npos) << pane;
        EXPECT_EQ(tmux.display("#{alternate_on}"), "0\n");
        c.check(pane);
    }
}

}  // namespace
