// The installer in a real terminal: tmux runs it from the series disk, keys are sent to it
// and the pane is read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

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
        const std::string run = "trap true INT; printf 'before-install\\n'; env -u LUMENTA_DRIVES -u LUMENTA_HOST HOME=" +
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
