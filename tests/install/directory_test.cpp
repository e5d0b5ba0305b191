// The directory menu, path entry and shortening, and the dialogue for each item.
#include <gtest/gtest.h>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "tests/install/fixture.h"

namespace {

using namespace installtest;
using Rows = std::vector<std::string>;

// Runs the directory step of the installer with scripted keys and compares the text screen, the
// returned choice or path, and the folders left on the drives. One fixture covers the menu, one
// the path entry alone, and one the dialogue that follows a chosen item. The helpers first paint
// the screen that the step under test starts from, and the keys are queued before the step runs. A
// step that returns, one that runs out of keys and one that ends the program are told apart by the
// result of `run`; running out of keys leaves the waiting screen to be examined.
class Directory : public InstallerTest {
protected:
    // The black work area that the drive step leaves.
    static void driveStepDone() {
        // The work area is cleared out of the background, so the fill has to come first; the other
        // way round it would cover the black area.
        install::fillBackground(platform::textmode::c80);
        install::clearWorkArea();
    }
    // The item chosen is written to `choice` only when the menu returns.
    static int menu(std::uint16_t& choice) {
        return run([&] { choice = install::showDirectoryMenu(); });
    }
    // The marked item, by its letter's attribute: yellow on black against yellow on grey.
    static int markedItem() {
        // 0 means that no item is marked and -1 that several are. With items 2 and 4 both marked,
        // the loop sets 2 and then -1, so a mark left behind cannot pass for a valid choice.
        int marked = 0;
        for (int item = 1; item <= 4; ++item)
            if (attrAt(8 + item, 20) == 0x0E) marked = marked ? -1 : item;
        return marked;
    }
};

TEST_F(Directory, MenuCellForCell) {
    driveStepDone();
    std::uint16_t choice = 0;
    EXPECT_EQ(menu(choice), keysUsedUp);
    // Each item fills the 41 columns 20 to 60, padding included: for item 1 that is 1 + 24 + 16
    // cells. The padding is blank, but its attribute is compared too.
    expectCells({
        {7, 20, "Do you wish to:", 0x0B},
        {7, 35, std::string(26, ' '), 0x0B},
        {9, 20, "C", 0x0E},
        {9, 21, "reate your own directory", 0x0B},
        {9, 45, std::string(16, ' '), 0x07},
        {10, 20, "H", 0x7E},
        {10, 21, "ave INSTALL create directory \"LUMENTA\"", 0x79},
        {10, 59, "  ", 0x77},
        {11, 20, "U", 0x7E},
        {11, 21, "se NO directory", 0x79},
        {12, 20, "Q", 0x7E},
        {12, 21, "uit Install", 0x79},
    });
    expectFrame({18, 8, 62, 13}, {20, 9, 60, 12}, 0x77);
    expectFill(11, 14, 69, 16, ' ', 0x00);
    // The cursor stands just after the last item drawn: "Quit Install" has 12 characters from
    // column 20, which gives column 32.
    expectConsole(32, 12, 20, 9, 60, 12, 0x79);
}

TEST_F(Directory, MovingTheMark) {
    driveStepDone();
    keys("down");
    std::uint16_t choice = 0;
    EXPECT_EQ(menu(choice), keysUsedUp);
    // Both rows must be repainted, the old one back to grey and the new one to black. The padding
    // of the marked second item is 0x00, where the first item had 0x07 when the menu opened.
    expectCells({
        {9, 20, "C", 0x7E},
        {9, 21, "reate your own directory", 0x79},
        {9, 45, std::string(16, ' '), 0x77},
        {10, 20, "H", 0x0E},
        {10, 21, "ave INSTALL create directory \"LUMENTA\"", 0x0B},
        {10, 59, "  ", 0x00},
    });
}

TEST_F(Directory, MenuKeys) {
    struct Case {
        const char* script;
        int choice;
    };
    // Letters choose at once, in either case and from any position, without Enter. Four downs stop
    // at item 4, so one up gives 3; with wrap-around they would end at item 1. In the last script,
    // y leaves the cancel dialog and the mark is still on item 1, so down reaches item 2.
    for (const Case& c : {
             Case{"enter", 1},
             Case{"up enter", 1},  // no wrap-around at either end
             Case{"down down down down enter", 4},
             Case{"down down down down up enter", 3},
             Case{"down enter", 2},
             Case{"h", 2},
             Case{"U", 3},
             Case{"q", 4},
             Case{"down down c", 1},
             Case{"x 1 space esc f1 left right home enter", 1},
             Case{"alt-q y down enter", 2},
         }) {
        SCOPED_TRACE(c.script);
        // Painted afresh for each case, so that `markedItem` cannot read a mark left by the case
        // before.
        driveStepDone();
        keys(c.script);
        std::uint16_t choice = 0;
        EXPECT_EQ(menu(choice), returned);
        EXPECT_EQ(choice, c.choice);
        // A choice by letter must move the mark as well: "h" returns 2 and leaves item 2
        // highlighted.
        EXPECT_EQ(markedItem(), c.choice);
        EXPECT_TRUE(platform::keyQueue().empty());
    }
}

TEST_F(Directory, MenuAgainMarksTheFirstItem) {
    driveStepDone();
    // One script serves both calls. The first takes "down down enter" and returns 3; the remaining
    // Enter gives 1 only if the mark starts again at the top.
    keys("down down enter enter");
    std::uint16_t choice = 0;
    EXPECT_EQ(menu(choice), returned);
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(menu(choice), returned);
    EXPECT_EQ(choice, 1);
}

TEST_F(Directory, CancelInTheMenu) {
    // The cancel dialog is opened with the mark on item 2 and again on item 3, and y goes on each
    // time.
    expectCancelChangesNothing(
        driveStepDone, [] { install::showDirectoryMenu(); }, "down alt-q y down alt-q y enter");
}

TEST_F(Directory, ShortenPath) {
    struct Case {
        const char *in, *out;
    };
    // Each part between backslashes is cut to 8 characters, the count starting anew after a
    // backslash, and one backslash at the end is dropped. EDUCATIONAL thus becomes EDUCATIO, while
    // empty parts inside the path, as in A\\B, are kept.
    for (const Case& c : {
             Case{"GAMES\\EDUCATIONAL", "GAMES\\EDUCATIO"},
             Case{"MYPROGRAMS\\X", "MYPROGRA\\X"},
             Case{"A\\\\B", "A\\\\B"},
             Case{"ABC\\", "ABC"},
             Case{"\\", ""},
             Case{"", ""},
             Case{"ABCDEFGH", "ABCDEFGH"},
             Case{"ABCDEFGHI", "ABCDEFGH"},
             Case{"ABCDEFGH\\ABCDEFGHI", "ABCDEFGH\\ABCDEFGH"},
             Case{"ABCDEFGHI\\ABCDEFGH\\", "ABCDEFGH\\ABCDEFGH"},
             Case{"\\\\X", "\\\\X"},
             Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ12", "ABCDEFGH"},
             Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1\\", "ABCDEFGH"},
             Case{"A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N",
                  "A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N"},
         }) {
        EXPECT_EQ(install::shortenPath(c.in).view(), c.out) << c.in;
    }
}

// enterPath in the green panel, after its prompt.
class PathEntry : public InstallerTest {
protected:
    static void prompt() {
        install::fillBackground(platform::textmode::c80);
        console::window(20, 15, 60, 17);
        // Set before clrScr, so that the cleared cells take black on green.
        console::textAttr(0x20);
        console::clrScr();
        console::write("Enter Path to use:  \\");
        // Only the foreground changes, from 0x20 to 0x2E; `enterPath` starts typing in the colour
        // and at the cursor position it finds.
        console::textColor(14);
    }
};

TEST_F(PathEntry, Keys) {
    struct Case {
        const char* script;
        int exit;
        const char* typed;
        bool retry;  // Esc: no path
    };
    // 26 letters and 3 digits, one more than the 28 characters accepted, so the 3 is dropped. The
    // string is a named variable because the case keeps only a pointer into it.
    const std::string twentyNine = "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ123\" enter";
    for (const Case& c : {
             Case{"\"games\\educational\" enter", returned, "GAMES\\EDUCATIONAL", false},
             Case{"\"-_09Zz\\\" enter", returned, "-_09ZZ\\", false},
             Case{"a . space : / ~ * ? tab b enter", returned, "AB", false},
             Case{"bs bs enter", returned, "", false},
             Case{"a b bs c enter", returned, "AC", false},
             Case{"a b esc", returned, "", true},
             Case{twentyNine.c_str(), returned, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12", false},
             Case{"alt-q f1 up enter", returned, "", false},  // Alt-Q does nothing here
             Case{"enter", returned, "", false},
         }) {
        SCOPED_TRACE(c.script);
        prompt();
        keys(c.script);
        // A value no case expects, so that an `enterPath` that never returned could not pass for
        // an empty path. Enter on an empty line gives a path of no characters; Esc gives no path
        // at all.
        std::optional<install::ShortPath> typed = "UNSET";
        EXPECT_EQ(run([&] { typed = install::enterPath(); }), c.exit);
        EXPECT_EQ(typed.has_value(), !c.retry);
        if (typed) {
            EXPECT_EQ(typed->view(), c.typed);
        }
        EXPECT_TRUE(platform::keyQueue().empty());
    }
}

// Backspace erases to the end of the line; what is typed after it is light cyan on green.
TEST_F(PathEntry, BackspaceChangesTheColour) {
    prompt();
    keys("a b bs c");
    EXPECT_EQ(run([] { install::enterPath(); }), keysUsedUp);
    expectCells(
        {{15, 20, "Enter Path to use:  \\", 0x20}, {15, 41, "a", 0x2E}, {15, 42, "c", 0x2B}});
    // The erased cells are black on green again, not in the colour of the typed text.
    expectFill(43, 15, 60, 15, ' ', 0x20);
}

// The prompt and a long entry fill more than the window's row: Backspace at the start of
// the second row takes the cursor back to the end of the first.
TEST_F(PathEntry, BackspaceAcrossTheRowEnd) {
    prompt();
    // The prompt takes 21 of the 41 columns, so a to t fill the first row and u goes to the
    // second. The first Backspace removes u, the second t in column 60, and x takes its place.
    keys("\"abcdefghijklmnopqrstu\" bs bs x enter");
    std::optional<install::ShortPath> typed;
    EXPECT_EQ(run([&] { typed = install::enterPath(); }), returned);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->view(), "ABCDEFGHIJKLMNOPQRSX");
    EXPECT_EQ(text(15, 20, 41), "Enter Path to use:  \\abcdefghijklmnopqrsx");
    expectFill(20, 16, 60, 16, ' ', 0x20);
}

// prepareDestination: the green panel below the menu, its dialogue for each item.
class Destination : public InstallerTest {
protected:
    // `retry` stays false and `destPath` empty when the step does not return, so `exit` has to be
    // looked at first.
    struct Outcome {
        int exit;
        std::string destPath;
        bool retry;
    };
    Outcome prepare(int choice, const char* script, char drive = 'c') {
        install::fillBackground(platform::textmode::c80);
        install::clearWorkArea();
        keys(script);
        Outcome o{0, "", false};
        o.exit = run([&] {
            const std::optional<install::LongPath> destPath =
                install::prepareDestination(std::uint16_t(choice), drive);
            // No path means that the caller should show the menu again.
            o.retry = !destPath;
            if (destPath) o.destPath = destPath->view();
        });
        return o;
    }
};

TEST_F(Destination, GreenPanel) {
    prepare(2, "");
    expectFrame({18, 14, 62, 18}, {20, 15, 60, 17}, 0x20);
    // Column 17 lies just left of the frame. The black work area ends at row 16, so from row 17
    // down the background must still be there.
    expectFill(17, 14, 17, 16, ' ', 0x00);
    expectFill(17, 17, 17, 18, 0xB0, 0x07);
    EXPECT_EQ(windowRows(), (Rows{"INSTALL will make the directory LUMENTA.", "O.K. (Y/N)?", ""}));
    expectConsole(31, 16, 20, 15, 60, 17, 0x20);
}

TEST_F(Destination, OwnDirectory) {
    // The parent folder has to exist, since the step makes only the last level.
    fs::create_directories(driveC / "GAMES");
    Outcome o = prepare(1, "\"games\\educational\" enter y");
    EXPECT_EQ(o.exit, returned);
    EXPECT_FALSE(o.retry);
    EXPECT_EQ(o.destPath, "C:\\GAMES\\EDUCATIO");
    EXPECT_TRUE(fs::is_directory(driveC / "GAMES" / "EDUCATIO"));
    EXPECT_EQ(writtenLines(),
              (Rows{"Enter Path to use:  \\games\\educational", "A directory will be installed as",
                    "C:\\GAMES\\EDUCATIO", "O.K. (Y/N)?y",
                    "Directory C:\\GAMES\\EDUCATIO installed.", ""}));
    // The window has three rows, so the earlier lines have scrolled away; `writtenLines` above
    // still holds them.
    EXPECT_EQ(windowRows(), (Rows{"O.K. (Y/N)?y", "Directory C:\\GAMES\\EDUCATIO installed.", ""}));
    // As typed, the letters stay as they were keyed, in yellow; the prompt is black on green.
    ASSERT_EQ(screens.atKeys.size(), 19u);
    // The script has 17 characters, Enter and y, so index 17 is the screen waiting for Enter.
    // `attrAt` on a saved screen counts column and row from 0, `textIn` takes row and column from
    // 1: (40, 14) is the first typed letter, at column 41 of row 15.
    const platform::TextScreen& typed = screens.atKeys[17];
    EXPECT_EQ(textIn(typed, 15, 20, 38), "Enter Path to use:  \\games\\educational");
    EXPECT_EQ(typed.attrAt(40, 14), 0x2E);
    EXPECT_EQ(typed.attrAt(19, 14), 0x20);
}

TEST_F(Destination, WaysBackToTheMenu) {
    struct Case {
        int choice;
        const char* script;
    };
    for (const Case& c : {
             Case{1, "a b esc"},                          // Esc while typing
             Case{1, "x enter n"},                        // N at the question
             Case{1, "x enter esc"},                      // Esc at the question
             Case{2, "N"}, Case{3, "esc"}, Case{4, "y"},  // quit, and go on in the cancel dialog
         }) {
        SCOPED_TRACE(c.script);
        Outcome o = prepare(c.choice, c.script);
        EXPECT_EQ(o.exit, returned);
        EXPECT_TRUE(o.retry);
        EXPECT_TRUE(platform::keyQueue().empty());
        // Whichever way the user turns back, nothing may have been made on the drive.
        EXPECT_TRUE(fs::is_empty(driveC));
    }
}

TEST_F(Destination, QuitEndsTheProgram) { EXPECT_EQ(prepare(4, "n").exit, 0); }

TEST_F(Destination, DefaultDirectoryMadeOrFound) {
    Outcome o = prepare(2, "y");
    EXPECT_EQ(o.exit, returned);
    EXPECT_FALSE(o.retry);
    EXPECT_EQ(o.destPath, "C:\\LUMENTA");
    EXPECT_TRUE(fs::is_directory(driveC / "LUMENTA"));
    EXPECT_EQ(windowRows(), (Rows{"O.K. (Y/N)?y", "Directory C:\\LUMENTA installed.", ""}));

    // A folder or a file of that name is taken as it is.
    for (bool folder : {true, false}) {
        // Both spellings are removed, because on a host that tells case apart they are two
        // entries, and a leftover would decide the result.
        fs::remove_all(driveC / "LUMENTA");
        fs::remove_all(driveC / "lumenta");
        if (folder)
            fs::create_directories(driveC / "lumenta");
        else
            writeBytes(driveC / "lumenta", "not a folder");
        o = prepare(2, "Y");
        EXPECT_EQ(o.destPath, "C:\\LUMENTA");
        EXPECT_FALSE(o.retry);
        EXPECT_EQ(windowRows(), (Rows{"O.K. (Y/N)?Y", "Directory already exists...", ""}));
        // The existing entry must be left untouched: a file stays a file.
        EXPECT_EQ(fs::is_directory(driveC / "lumenta"), folder);
    }
}

TEST_F(Destination, NoDirectoryMakesNothing) {
    Outcome o = prepare(3, "y", 'a');
    EXPECT_EQ(o.exit, returned);
    // The path is in upper case and has no backslash at the end, although the message shows one.
    EXPECT_EQ(o.destPath, "A:");
    EXPECT_FALSE(o.retry);
    EXPECT_EQ(windowRows(), (Rows{"Files will be copied directly to A:\\", "O.K. (Y/N)?y", ""}));
    EXPECT_TRUE(fs::is_empty(driveA));
}

// Only the last level is made: the message for 2000 ms, then the item's dialogue again in
// cyan on the cleared text area, and the way back to the menu.
TEST_F(Destination, CannotMakeSeveralLevels) {
    Outcome o = prepare(1, "\"new1\\new2\" enter y esc");
    EXPECT_TRUE(o.retry);
    ASSERT_EQ(screens.atDelays.size(), 1u);
    // The clock stands at exactly 2000, so the message is the only thing that waited.
    EXPECT_EQ(host->clock().now(), 2000);
    EXPECT_EQ(textIn(screens.atDelays[0], 15, 20, 12), "O.K. (Y/N)?y");
    EXPECT_EQ(textIn(screens.atDelays[0], 16, 20, 40),
              "Cannot make directory as C:\\NEW1\\NEW2...");
    expectCells({{15, 20, "Enter Path to use:  \\", 0x03}});
    expectFill(20, 16, 60, 17, ' ', 0x00);
    EXPECT_FALSE(fs::exists(driveC / "NEW1"));
}

TEST_F(Destination, CannotMakeOnAReadOnlyDrive) {
    const fs::path disk = temp.path() / "readonly";
    fs::create_directories(disk);
    auto answer = inOwnMounts([&] {
        // A failed mount gives a text that fails the comparison below; only an empty answer skips
        // the test.
        if (!mountTmpfs(disk, 1 << 20) || !remountReadOnly(disk)) return std::string("no tmpfs");
        startMachine({{'A', driveA}, {'C', driveC}, {'D', disk}});
        Outcome o = prepare(2, "y n", 'd');
        std::string rows;
        // The three window rows are read from the screen saved at the delay, as the message is
        // gone once the step returns. With no delay there are no rows, and the comparison fails
        // without reading a missing screen.
        for (const auto& r : screens.atDelays.empty() ? Rows{} : [&] {
                 std::vector<std::string> v;
                 for (int y = 15; y <= 17; ++y) v.push_back(textIn(screens.atDelays[0], y, 20, 41));
                 return v;
             }())
            rows += r + "|";
        return rows + (o.retry ? "retry|" : "") + windowRows()[0];
    });
    if (!answer) GTEST_SKIP() << "no mount namespace on this machine";
    EXPECT_EQ(*answer,
              "O.K. (Y/N)?y                             |"
              "Cannot make directory as D:\\LUMENTA...   |"
              "                                         |"
              "retry|INSTALL will make the directory LUMENTA.");
}

// Any other key at the question: the dialogue again, straight after the question.
TEST_F(Destination, UnexpectedKeyAsksAgain) {
    Outcome o = prepare(2, "x f1 y");
    EXPECT_FALSE(o.retry);
    EXPECT_EQ(o.destPath, "C:\\LUMENTA");
    const std::vector<std::string> lines = writtenLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "INSTALL will make the directory LUMENTA.");
    // The rejected key is not echoed and no line break follows the question, so the repeated
    // dialogue starts on the same line.
    EXPECT_EQ(lines[1], "O.K. (Y/N)?INSTALL will make the directory LUMENTA.");
    EXPECT_EQ(lines[2], "O.K. (Y/N)?INSTALL will make the directory LUMENTA.");
    EXPECT_EQ(lines[3], "O.K. (Y/N)?y");
}

// Alt-Q at the question, then Y: the line is erased and the question asked on it again.
TEST_F(Destination, CancelAtTheQuestionAsksAgain) {
    Outcome o = prepare(2, "alt-q y y");
    EXPECT_FALSE(o.retry);
    EXPECT_EQ(windowRows(), (Rows{"O.K. (Y/N)?y", "Directory C:\\LUMENTA installed.", ""}));
    ASSERT_EQ(screens.atKeys.size(), 3u);
    // The saved screen is the one waiting for the last y: 11 characters of question and 30 blanks
    // make up the 41 columns. The cursor, counted from 0, must be back right after the question,
    // at column 31.
    EXPECT_EQ(textIn(screens.atKeys[2], 16, 20, 41), "O.K. (Y/N)?" + std::string(30, ' '));
    EXPECT_EQ(screens.atKeys[2].cursorX + 1, 31);
}

}  // namespace
