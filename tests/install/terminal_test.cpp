// The installer in a real terminal: tmux runs it from the series disk, keys are sent to it
// and the pane is read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/install/fixture.h"

namespace {

using namespace installtest;

const fs::path disk = LUMENTA_DISK_DIR;

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

class Terminal : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path home = temp.path / "home";
    std::string tmux = "tmux -L lumenta-install-" + std::to_string(::getpid());

    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
        fs::create_directories(home);
        // The pane shows a line of its own, runs the installer, then says how it ended.
        // The default drive table, as a user has it: A: and B: the disk, C: the home folder.
        // The pane's shell outlives a Ctrl-C that ends the installer.
        const std::string run = "trap true INT; printf 'before-install\\n'; env -u LUMENTA_DRIVES -u LUMENTA_HOST HOME=" +
                                shellQuote(home.string()) + " " + shellQuote((disk / "INSTALL").string()) +
                                "; echo exit=$?; sleep 60";
        ASSERT_EQ(std::system((tmux + " new-session -d -x 80 -y 25 -s t " + shellQuote(run)).c_str()), 0);
    }
    void TearDown() override { std::system((tmux + " kill-server >/dev/null 2>&1").c_str()); }

    std::string pane(bool colours = false) {
        return output(tmux + " capture-pane -t t -p" + (colours ? " -e" : ""));
    }
    // Waits until the pane shows `text`; gives up after ten seconds.
    bool shows(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (pane().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void send(const std::string& keys) { std::system((tmux + " send-keys -t t " + keys).c_str()); }
};

TEST_F(Terminal, WelcomeAndCancelPutTheTerminalBack) {
    ASSERT_TRUE(shows("WELCOME TO INSTALL")) << pane();
    const std::string coloured = pane(true);
    EXPECT_NE(coloured.find("\x1b[30m\x1b[42mWELCOME TO INSTALL"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x1b[94mLUMENTA (series)"), std::string::npos);
    EXPECT_NE(pane().find("░░░░░░░░░░                   INSTALL VERSION 1.0"), std::string::npos);

    send("M-q");
    ASSERT_TRUE(shows("LUMENTA (series) is not properly installed.")) << pane();
    const std::string dialog = pane();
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

TEST_F(Terminal, WholeInstallation) {
    struct Step {
        const char* waitFor;
        const char* keys;
    };
    for (const Step& s : {
             Step{"WELCOME TO INSTALL", "x"},
             Step{"Good luck, and enjoy LUMENTA (series)", "x"},
             Step{"Source drive is:  A:", "Enter"},
             Step{"Drive options found:  [A] [B] [C]", "c"},
             Step{"Is this choice O.K. (Y/N)?", "y"},
             Step{"Do you wish to:", "h"},
             Step{"INSTALL will make the directory LUMENTA.", "y"},
             Step{"Press any key...", "x"},
             Step{"to run INSTALL again.", "x"},
         }) {
        ASSERT_TRUE(shows(s.waitFor)) << s.waitFor << "\n" << pane();
        send(s.keys);
    }
    ASSERT_TRUE(shows("exit=0")) << pane();
    EXPECT_TRUE(pane().starts_with("before-install\nexit=0\n")) << pane();
    EXPECT_EQ(readBytes(home / "LUMENTA" / "TALVEN.EXE"), readBytes(disk / "TALVEN.EXE"));
    EXPECT_EQ(readBytes(home / "LUMENTA" / "TERMS.DOC"), readBytes(disk / "TERMS.DOC"));
}

}  // namespace
