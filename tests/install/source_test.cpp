// The source location: the proposal, its editing, and the check that makes it current.
#include <gtest/gtest.h>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "tests/install/fixture.h"

namespace {

using namespace installtest;

class Source : public InstallerTest {
protected:
    // The window and colour that the introduction leaves.
    static void introDone() {
        install::fillBackground(platform::textmode::c80);
        console::window(13, 7, 67, 15);
        console::textAttr(0x00);
        console::clrScr();
        console::window(14, 8, 66, 14);
        console::textColor(11);
    }
    // The entry as edited is written back only when the editing returns.
    static int edit(install::ShortPath& entry) {
        return run([&] { entry = install::editSourcePath(entry); });
    }
};

TEST_F(Source, EditKeys) {
    struct Case {
        const char* proposal;
        const char* script;
        const char* entry;
    };
    const std::string twentyNine = "\"abcdefghijklmnopqrstuvwxyz123\" enter";
    for (const Case& c : {
             Case{"A:", "enter", "A:"},              // Enter accepts the proposal
             Case{"A:\\SERIES", "b : enter", "B:"},  // typing replaces it
             Case{"A:\\SERIES", "\"games\\new\" enter", "GAMES\\NEW"},
             Case{"A:\\SERIES", "bs enter", "A:\\SERIE"},  // Backspace shortens it
             Case{"A:", "bs x enter", "X"},                // still proposed after Backspace
             Case{"A:", "bs bs bs enter", ""}, Case{"A:", "x bs bs y enter", "Y"},
             Case{"", twentyNine.c_str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ12"},
             Case{"A:", "tab esc f1 up del enter", "A:"},
             Case{"A:", "x alt-q y y enter", "XY"},  // Alt-Q, and typing goes on
         }) {
        SCOPED_TRACE(c.script);
        introDone();
        keys(c.script);
        install::ShortPath entry = c.proposal;
        EXPECT_EQ(edit(entry), returned);
        EXPECT_EQ(entry.view(), c.entry);
        EXPECT_TRUE(platform::keyQueue().empty());
    }
}

TEST_F(Source, ProposalShownWithTheCursorOnIt) {
    introDone();
    install::ShortPath entry = "A:\\SERIES";
    EXPECT_EQ(edit(entry), keysUsedUp);
    expectCells({{8, 14, "Source drive is:  A:\\SERIES", 0x0B}});
    expectConsole(32, 8, 14, 8, 66, 14, 0x0B);
}

// Backspace on the proposal: onto the prompt's second blank, and the proposal is gone.
TEST_F(Source, BackspaceOnTheProposal) {
    introDone();
    keys("bs");
    install::ShortPath entry = "A:\\SERIES";
    EXPECT_EQ(edit(entry), keysUsedUp);
    EXPECT_EQ(text(8, 14, 53), "Source drive is:" + std::string(37, ' '));
    EXPECT_EQ(screen().cursorX + 1, 31);
}

TEST_F(Source, TypedLettersEchoAsTyped) {
    introDone();
    keys("\"ser~1\"");
    install::ShortPath entry = "A:";
    EXPECT_EQ(edit(entry), keysUsedUp);
    EXPECT_EQ(text(8, 14, 24), "Source drive is:  ser~1 ");
}

TEST_F(Source, CancelWhileTyping) {
    expectCancelChangesNothing(
        introDone, [] { install::editSourcePath("A:"); }, "g a alt-q y m e bs alt-q y enter");
}

TEST_F(Source, Locate) {
    struct Case {
        const char* what;
        const char* script;
        const char* sourcePath;
        std::uint8_t drive;     // current afterwards, 0 = A
        const char* directory;  // that drive's current directory afterwards
    };
    fs::create_directories(driveA / "SERIES");
    fs::create_directories(driveC / "series");
    fs::create_directories(driveA / "ABCDEFGH" / "IJKLMNOP" / "QRSTUVW");
    for (const Case& c : {
             Case{"a drive", "a : enter", "A:\\", 0, ""},
             Case{"a directory", "\"a:\\series\" enter", "A:\\SERIES\\", 0, "SERIES"},
             Case{"a trailing backslash", "\"a:\\series\\\" enter", "A:\\SERIES\\", 0, "SERIES"},
             Case{"no drive letter", "\"series\" enter", "SERIES\\", 2, "SERIES"},
             Case{"nothing", "enter", "\\", 2, ""},
             Case{"28 characters", "\"a:\\abcdefgh\\ijklmnop\\qrstuvw\" enter",
                  "A:\\ABCDEFGH\\IJKLMNOP\\QRSTUVW\\", 0, "ABCDEFGH\\IJKLMNOP\\QRSTUVW"},
             Case{"after a missing one", "\"a:\\nope\" enter x a : enter", "A:\\", 0, ""},
         }) {
        SCOPED_TRACE(c.what);
        startMachine({{'A', driveA}, {'C', driveC}});
        introDone();
        keys(c.script);
        install::SourcePath sourcePath = "UNSET";
        EXPECT_EQ(run([&] { sourcePath = install::locateSource(); }), returned);
        EXPECT_EQ(sourcePath.view(), c.sourcePath);
        EXPECT_EQ(dos::getCurrentDrive(), c.drive);
        std::string directory;
        dos::getCurrentDirectory(0, directory);
        EXPECT_EQ(directory, c.directory);
        expectConsole(14, 9, 14, 8, 66, 14, 0x0B);  // the next line of the window
    }
}

// A path that cannot be made current: the message in place of the line, then the proposal
// again. A drive that is selected stays current even when its directory fails.
TEST_F(Source, PathNotFound) {
    for (const char* drive : {"b", "q"}) {  // B: without its disk, Q: no drive at all
        SCOPED_TRACE(drive);
        startMachine({{'A', driveA}, {'B', temp.path() / "no disk"}, {'C', driveC}});
        introDone();
        keys(std::string(drive) + " : enter");
        EXPECT_EQ(run([] { install::locateSource(); }), keysUsedUp);
        expectCells({{8, 14, "Path not found!  Press any key...", 0x0B}});
        expectFill(47, 8, 66, 8, ' ', 0x0B);
        EXPECT_EQ(dos::getCurrentDrive(), drive[0] == 'b' ? 1 : 2);

        startMachine({{'A', driveA}, {'B', temp.path() / "no disk"}, {'C', driveC}});
        introDone();
        keys(std::string(drive) + " : enter x");
        EXPECT_EQ(run([] { install::locateSource(); }), keysUsedUp);
        // Erased and asked again on the same line; the typed entry is not offered again.
        expectCells({{8, 14, "Source drive is:  ", 0x0B}});
        expectFill(32, 8, 66, 8, ' ', 0x0B);
    }
}

TEST_F(Source, CancelAtPathNotFound) {
    expectCancelChangesNothing(
        [&] {
            startMachine({{'A', driveA}, {'C', driveC}});
            introDone();
        },
        [] { install::locateSource(); }, "q : enter alt-q y a : enter");
}

TEST_F(Source, NoProgramDirectoryBeforeDos3) {
    startMachine({{'A', driveA}, {'C', driveC}}, 2, 11);
    EXPECT_TRUE(install::programDirectory().empty());
}

}  // namespace
