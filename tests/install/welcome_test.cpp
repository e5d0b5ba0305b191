// Where the user started, and the three welcome screens cell for cell.
#include <gtest/gtest.h>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "tests/install/fixture.h"

namespace {

using namespace installtest;
using Welcome = InstallerTest;

// Each case builds its own drive table and starts the machine anew. The third case expects the
// root of C: right after the second made a deep path current, so a directory must not carry over
// from one case to the next.
TEST_F(Welcome, StartLocation) {
    struct Case {
        const char* what;
        std::vector<char> drives;  // each a folder of its own
        std::string directory;     // made current on C:
        std::string drive, path;
        // The run of letters from A: up to the first gap, not the size of the table: A, B, C, E
        // gives 3, and C, D gives 0.
        int count;
    };
    // 32 characters. The first 28 end inside the third folder, at QRSTUVW, so the expected path is
    // cut mid-name.
    const std::string deep = "C:\\ABCDEFGH\\IJKLMNOP\\QRSTUVWX\\YZ";
    for (const Case& c : {
             Case{"the root of C:", {'A', 'B', 'C'}, "", "C:\\", "C:\\", 3},
             Case{"a path longer than 28 characters",
                  {'A', 'C'},
                  deep,
                  "C:\\",
                  deep.substr(0, 28),
                  1},
             Case{"a gap after C:", {'A', 'B', 'C', 'E'}, "", "C:\\", "C:\\", 3},
             Case{"no A:", {'C', 'D'}, "", "C:\\", "C:\\", 0},
             Case{"all 26 letters",
                  [] {
                      std::vector<char> all;
                      for (char d = 'A'; d <= 'Z'; ++d) all.push_back(d);
                      return all;
                  }(),
                  "C:\\GAMES", "C:\\", "C:\\GAMES", 26},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<dos::DriveSetup> table;
        for (char d : c.drives) {
            fs::create_directories(temp.path() / std::string(1, d));
            table.push_back({d, temp.path() / std::string(1, d)});
        }
        fs::create_directories(temp.path() / "C" / "ABCDEFGH" / "IJKLMNOP" / "QRSTUVWX" / "YZ");
        fs::create_directories(temp.path() / "C" / "GAMES");
        startMachine(table);
        // An empty directory leaves C: at its root, where the machine starts.
        if (!c.directory.empty()) {
            ASSERT_EQ(dos::changeDirectory(c.directory), dos::ok);
        }

        const install::StartLocation start = install::readStartLocation();
        EXPECT_EQ(start.currentDrive.view(), c.drive);
        EXPECT_EQ(start.currentPath.view(), c.path);
        EXPECT_EQ(int(start.driveCount), c.count);
    }
}

// The welcome screen before its key: green bars, texts in 20h, the grey version box; the
// cells not written keep the background pattern.
TEST_F(Welcome, WelcomeScreen) {
    // The same 32-character path as in StartLocation, so that the path line shows its first 28
    // characters.
    const std::string deep = "C:\\ABCDEFGH\\IJKLMNOP\\QRSTUVWX\\YZ";
    fs::create_directories(driveC / "ABCDEFGH" / "IJKLMNOP" / "QRSTUVWX" / "YZ");
    ASSERT_EQ(dos::changeDirectory(deep), dos::ok);
    // No key is queued, so the run stops at the first wait for one and the welcome screen stays as
    // drawn.
    EXPECT_EQ(run(install::main), keysUsedUp);

    // expectFill takes columns before rows (left, top, right, bottom); expectCells and text take
    // the row first.
    expectFill(1, 1, 80, 1, ' ', 0x20);
    expectFill(1, 25, 80, 25, ' ', 0x20);
    expectFill(1, 2, 80, 2, 0xB0, 0x07);
    expectFill(1, 24, 80, 24, 0xB0, 0x07);
    // The single B0h cells sit just past a text and prove where it ends: the title's 18 characters
    // fill columns 31 to 48, so 49 is still background. The path line is 28 + 28 characters from
    // column 25 and ends exactly in column 80, so its check is the first cell of row 22, which
    // must not have been touched.
    expectCells({
        {3, 30, "\xB0", 0x07},
        {3, 31, "WELCOME TO INSTALL", 0x20},
        {3, 49, "\xB0", 0x07},
        {20, 25, "Current drive is:           C:\\", 0x20},
        {20, 56, "\xB0", 0x07},
        {21, 25, "Current directory path is:  " + deep.substr(0, 28), 0x20},
        {22, 1, "\xB0", 0x07},
        {23, 30, "Alt-Q to exit INSTALL", 0x20},
        {23, 51, "\xB0", 0x07},
        {9, 11, std::string(19, ' '), 0x70},
        {9, 30, "INSTALL VERSION 1.0", 0x70},
        {9, 49, std::string(21, ' '), 0x77},
        {10, 11, "                INSTALLING:  ", 0x70},
        {10, 40, "LUMENTA (series)", 0x79},
        {12, 11, "                (C) Copyright 1992 by Vostrel", 0x70},
        {13, 11, "                    All Rights Reserved.", 0x70},
    });
    // Grey on grey looks the same as a blank in 70h, but the attribute tells rows that were only
    // cleared from cells that were written.
    expectFill(11, 6, 69, 8, ' ', 0x77);
    expectFill(11, 11, 69, 11, ' ', 0x77);
    expectFill(11, 14, 69, 16, ' ', 0x77);
    expectFill(10, 6, 10, 16, 0xB0, 0x07);
    expectFill(70, 6, 70, 16, 0xB0, 0x07);

    // The date: a day, a month, the day of the month and the year, in 20h from column 31.
    const std::string date = text(18, 31, 24);
    // The date changes from run to run, so only its shape is tested: three letters before the
    // first dot and comma, and a year that begins with 2.
    EXPECT_TRUE(date.find(".,") == 3 && date.find(", 2") != std::string::npos) << date;
    EXPECT_EQ(attrAt(18, 31), 0x20);
    EXPECT_EQ(attrAt(18, 30), 0x07);
}

// The one key answers the welcome screen; the run then stops at the greeting box's wait.
TEST_F(Welcome, GreetingBoxAndIntroduction) {
    keys("x");
    EXPECT_EQ(run(install::main), keysUsedUp);

    // The grey box blanked in 70h shows as a frame around the blue box.
    expectFrame({11, 6, 69, 16}, {13, 7, 67, 15}, 0x70);
    // The text window inside is 52 columns wide, 15 to 66, with a margin of two columns on the
    // left and one on the right.
    expectFrame({13, 7, 67, 15}, {15, 8, 66, 14}, 0x11);
    // 17 cells hold the longest greeting, "Good Afternoon..."; which one appears varies, so any of
    // the three passes.
    const std::string greeting = text(8, 15, 17);
    EXPECT_TRUE(greeting.starts_with("Good Morning...") ||
                greeting.starts_with("Good Afternoon...") ||
                greeting.starts_with("Good Evening..."))
        << greeting;
    EXPECT_EQ(attrAt(8, 15), 0x1F);
    expectCells({
        {9, 15, "Install provides an easy way to load the ", 0x1F},
        {9, 56, std::string(11, ' '), 0x11},
        {10, 15, "LUMENTA (series) onto your computer's fixed disk. It", 0x1F},
        {11, 15, "will not change any system files on your computer,", 0x1F},
        {12, 15, "such as CONFIG.SYS and AUTOEXEC.BAT.  You may press", 0x1F},
        {13, 15, "Alt-Q at any time to cancel this installation.", 0x1F},
        {14, 15, "Good luck, and enjoy LUMENTA (series)", 0x1F},
        {14, 52, std::string(15, ' '), 0x11},
    });
    // The rows left of the greeting box are those of the welcome screen.
    expectCells({{3, 31, "WELCOME TO INSTALL", 0x20}, {23, 30, "Alt-Q to exit INSTALL", 0x20}});
    // The cursor stays right behind the last text: 37 characters from column 15 end in column 51.
    expectConsole(52, 14, 15, 8, 66, 14, 0x1F);
}

TEST_F(Welcome, WorkAreaAfterTheIntroduction) {
    keys("x x");
    EXPECT_EQ(run(install::main), keysUsedUp);
    // The keys ran out in the source entry, which began in the work area's window.
    expectFill(11, 6, 69, 6, ' ', 0x70);
    expectFill(11, 7, 12, 15, ' ', 0x70);
    expectFill(13, 7, 13, 15, ' ', 0x00);
    expectFill(13, 9, 67, 15, ' ', 0x00);
    expectCells({{8, 14, "Source drive is:  ", 0x0B}});
    // The screen's window edges count from 0, the expected columns and rows from 1.
    EXPECT_EQ(screen().winLeft + 1, 14);
    EXPECT_EQ(screen().winTop + 1, 8);
    EXPECT_EQ(screen().winRight + 1, 66);
    EXPECT_EQ(screen().winBottom + 1, 14);
    EXPECT_EQ(int(console::textAttr()), 0x0B);
}

TEST_F(Welcome, ClearWorkArea) {
    install::fillBackground(platform::textmode::c80);
    // Moves the cursor away first, so that finding it at 11, 6 afterwards shows that clearWorkArea
    // placed it.
    console::gotoXY(40, 20);
    install::clearWorkArea();
    expectFill(11, 6, 69, 16, ' ', 0x00);
    expectFill(10, 6, 10, 16, 0xB0, 0x07);
    expectFill(11, 17, 69, 17, 0xB0, 0x07);
    // The window stays set to the cleared area with black on black, so a caller must choose a
    // colour before its text can be seen.
    expectConsole(11, 6, 11, 6, 69, 16, 0x00);
}

}  // namespace
