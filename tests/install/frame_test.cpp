// The frame: the background, the user's console captured and put back in every text mode,
// the cancel dialog and the DOS version gate.
#include <gtest/gtest.h>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "tests/install/fixture.h"

namespace {

using namespace installtest;
namespace textmode = platform::textmode;
using Frame = InstallerTest;

// A user's screen worth recognising: every cell its own character and attribute, the cursor
// at column 7 of the last row on a blinking yellow-on-blue cell.
platform::TextScreen userScreen(int mode) {
    platform::TextScreen s;
    const int columns = (mode == textmode::c40) ? 40 : 80;
    const int rows = (mode & textmode::tall) ? 50 : 25;
    for (std::size_t i = 0; i < s.page.size(); i += 2) {
        s.page[i] = static_cast<std::uint8_t>('a' + (i / 2) % 26);
        s.page[i + 1] = static_cast<std::uint8_t>((i / 2) % 128);
    }
    s.columns = columns;
    s.rows = rows;
    s.cursorX = 6;
    s.cursorY = rows - 1;
    s.attrAt(6, rows - 1) = 0x9E;
    return s;
}

TEST_F(Frame, BackgroundFillsThePageInColourModesAfterAModeSwitch) {
    for (int mode : {textmode::c80, textmode::c40, textmode::c80 | textmode::tall}) {
        const platform::TextScreen user = userScreen(mode);
        startConsole(mode, &user);
        install::fillBackground(static_cast<std::uint16_t>(mode));
        EXPECT_EQ(console::lastMode(), textmode::c80) << mode;
        expectFill(1, 1, 80, 25, 176, 0x07);
        expectConsole(1, 1, 1, 1, 80, 25, 0x1E);  // the mode switch's normal attribute
    }
}

TEST_F(Frame, BackgroundInMonochromeKeepsTheModeAndTheCursor) {
    const platform::TextScreen user = userScreen(textmode::mono);
    startConsole(textmode::mono, &user);
    console::textAttr(0x70);
    install::fillBackground(textmode::mono);
    EXPECT_EQ(console::lastMode(), textmode::mono);
    expectFill(1, 1, 80, 25, 176, 0x07);
    expectConsole(7, 25, 1, 1, 80, 25, 0x70);
}

// Alt-Q and N at the welcome screen, in each mode the user may have started in, with the
// cursor on the last row: the user's mode, attribute, drive, screen and cursor come back.
TEST_F(Frame, CancelRestoresTheUsersConsoleInEveryTextMode) {
    for (int mode :
         {textmode::c80, textmode::mono, textmode::c40, textmode::c80 | textmode::tall}) {
        SCOPED_TRACE(mode);
        startMachine({{'A', driveA}, {'C', driveC}});
        const platform::TextScreen user = userScreen(mode);
        startConsole(mode, &user);
        const std::uint8_t drive = dos::getCurrentDrive();
        keys("alt-q n");
        EXPECT_EQ(run(install::main), 0);

        ASSERT_EQ(screens.atKeys.size(), 2u);
        EXPECT_EQ(screens.atKeys[0].mode, mode == textmode::mono ? textmode::mono : textmode::c80);
        EXPECT_EQ(textIn(screens.atKeys[0], 3, 31, 18), "WELCOME TO INSTALL");

        const platform::TextScreen& s = screen();
        EXPECT_EQ(s.mode, mode);
        EXPECT_EQ(s.columns, user.columns);
        EXPECT_EQ(s.rows, user.rows);
        EXPECT_EQ(int(s.attr), 0x1E);
        EXPECT_EQ(s.cursorX, 6);
        EXPECT_EQ(s.cursorY, user.rows - 1);
        EXPECT_EQ(s.winRight, user.columns - 1);
        EXPECT_EQ(s.winBottom, user.rows - 1);
        EXPECT_TRUE(std::equal(s.page.begin(), s.page.begin() + 4000, user.page.begin()));
        if (mode & textmode::tall) expectFill(1, 26, 80, 50, ' ', 0x1E);
        EXPECT_EQ(dos::getCurrentDrive(), drive);
        EXPECT_TRUE(platform::keyQueue().empty());
    }
}

TEST_F(Frame, CancelDialogCellForCell) {
    install::fillBackground(textmode::c80);
    console::window(5, 5, 30, 10);
    console::textAttr(0x1E);
    console::gotoXY(3, 2);
    EXPECT_EQ(run(install::confirmCancel), keysUsedUp);

    const std::string top = "\xDA" + std::string(44, '\xC4') + "\xBF";
    const std::string bottom = "\xC0" + std::string(44, '\xC4') + "\xD9";
    expectFrame({1, 1, 80, 25}, {18, 8, 63, 12}, 0x00);  // the screen round the dialog
    expectCells({
        {8, 18, top, 0x75},
        {12, 18, bottom, 0x75},
        {9, 18, "\xB3 ", 0x75},
        {10, 18, "\xB3 ", 0x75},
        {11, 18, "\xB3 ", 0x75},
        {9, 61, "  \xB3", 0x75},
        {10, 63, "\xB3", 0x75},
        {11, 61, "  \xB3", 0x75},
        {9, 20, "                WARNING:", 0x75},
        {9, 44, std::string(17, ' '), 0x77},
        {10, 20, "LUMENTA (series) is not properly installed.", 0x75},
        {11, 20, "    Do you wish to continue(Y/N):  ", 0x75},
        {11, 55, std::string(6, ' '), 0x77},
    });
    expectConsole(55, 11, 20, 9, 60, 11, 0x75);
}

// Y brings back the screen, window, attribute and cursor exactly; every other key, Alt-Q
// itself included, does nothing inside the dialog.
TEST_F(Frame, CancelDialogYPutsEverythingBack) {
    install::fillBackground(textmode::c80);
    console::window(12, 6, 68, 17);
    console::textAttr(0x75);
    console::clrScr();
    console::write("typed so far");
    const platform::TextScreen before = screen();

    keys("enter esc f1 up alt-q space x 1 y z");
    EXPECT_EQ(run(install::confirmCancel), returned);
    EXPECT_EQ(screenDifference(before, screen()), "");
    EXPECT_EQ(platform::keyQueue().size(), 1u);  // the z after the Y is left for the step
}

TEST_F(Frame, CancelDialogNEndsWithTheStartScreen) {
    for (const char* no : {"n", "N"}) {
        const platform::TextScreen user = userScreen(textmode::c80);
        startConsole(textmode::c80, &user);
        keys(std::string("esc alt-q ") + no);
        EXPECT_EQ(run(install::main), 0);
        EXPECT_EQ(screenDifference(screen(),
                                   [&] {
                                       platform::TextScreen s = user;
                                       s.attr = 0x1E;
                                       s.normalAttr = screen().normalAttr;
                                       return s;
                                   }()),
                  "");
    }
}

// Alt-Q then Y at every wait of the frame: the dialog comes and goes, and the installer
// goes on exactly as after any other key.
TEST_F(Frame, CancelAndGoOnAtEachWait) {
    struct Case {
        const char* wait;
        int dosMajor, dosMinor;
        const char* script;
    };
    for (const Case& c : {
             Case{"the version gate's last key", 2, 11, "y alt-q y x x"},
             Case{"the welcome screen", 5, 0, "alt-q y x"},
             Case{"the introduction", 5, 0, "x alt-q y"},
             Case{"all three, then in the source entry", 5, 0, "alt-q y alt-q y alt-q y x"},
         }) {
        SCOPED_TRACE(c.wait);
        expectCancelChangesNothing(
            [&] {
                startMachine({{'A', driveA}, {'C', driveC}}, c.dosMajor, c.dosMinor);
            },
            install::main, c.script);
    }
}

TEST_F(Frame, VersionGateSaysNothingFromDos3) {
    startMachine({{'A', driveA}, {'C', driveC}}, 3, 0);
    install::fillBackground(textmode::c80);
    const platform::TextScreen before = screen();
    EXPECT_EQ(run(install::checkDosVersion), returned);
    EXPECT_EQ(screenDifference(before, screen()), "");
}

TEST_F(Frame, VersionGateWarnsBelowDos3) {
    startMachine({{'A', driveA}, {'C', driveC}}, 2, 11);
    keys("enter esc f1 up left alt-q");  // none of them answers
    EXPECT_EQ(run(install::main), keysUsedUp);
    EXPECT_EQ(screens.atKeys.size(), 6u);
    expectCells({
        {1, 1, "                            WARNING!", 0x07},
        {1, 37, "\xB0\xB0", 0x07},
        {2, 1, "     The program LUMENTA (series) requires DOS version 3.0 or newer.", 0x07},
        {3, 1, "     INSTALL also requires DOS version 3.0 or newer.", 0x07},
        {4, 1, "     It has detected version 2.11.", 0x07},
        {4, 35, "\xB0", 0x07},
        {5, 1, "     Do you wish to attempt to install LUMENTA (series)(Y/N):  ", 0x07},
        {6, 1, "\xB0", 0x07},
    });
    expectConsole(64, 5, 1, 1, 80, 25, 0x07);
}

TEST_F(Frame, VersionGateNLeavesTheInstallersScreen) {
    startMachine({{'A', driveA}, {'C', driveC}}, 0, 0);
    const platform::TextScreen user = userScreen(textmode::c40);
    startConsole(textmode::c40, &user);
    keys("x n");
    EXPECT_EQ(run(install::main), 0);
    EXPECT_EQ(console::lastMode(), textmode::c80);
    expectCells({
        {4, 1, "     It has detected version 0.0.", 0x1E},  // the user's normal attribute
        {25, 80, "\xB0", 0x07},
    });
}

TEST_F(Frame, VersionGateYGoesOnAfterOneMoreKey) {
    startMachine({{'A', driveA}, {'C', driveC}}, 2, 11);
    install::fillBackground(textmode::c80);
    keys("Y");
    EXPECT_EQ(run(install::checkDosVersion), keysUsedUp);
    expectCells({
        {5, 64, "\xB0", 0x07},
        {6, 1, "\xB0", 0x07},
        {7, 1, "     LUMENTA (series) and/or INSTALL may crash!!!      Press any key...", 0x07},
    });

    install::fillBackground(textmode::c80);
    keys("y f1");  // an extended key is a key too
    EXPECT_EQ(run(install::checkDosVersion), returned);
}

// In mode 7 the warning starts at the user's cursor on the last row: the whole screen,
// background included, scrolls up as it is written.
TEST_F(Frame, VersionGateInMonochromeScrollsFromTheLastRow) {
    startMachine({{'A', driveA}, {'C', driveC}}, 2, 0);
    const platform::TextScreen user = userScreen(textmode::mono);
    startConsole(textmode::mono, &user);
    EXPECT_EQ(run(install::main), keysUsedUp);
    // The warning is in the user's normal attribute; the pattern moved up with it.
    expectCells({
        {20, 1, std::string(80, '\xB0'), 0x07},
        {21, 1, std::string(6, '\xB0'), 0x07},
        {21, 7, "                            WARNING!", 0x1E},
        {22, 1, "     The program ", 0x1E},
        {24, 1, "     It has detected version 2.0.", 0x1E},
        {25, 1, "     Do you wish to attempt to install ", 0x1E},
    });
}

}  // namespace
