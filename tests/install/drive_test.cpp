// The destination drive: the list, the letter, the free-space report and the confirmation.
#include <gtest/gtest.h>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/host/host.h"
#include "tests/install/fixture.h"

namespace {

using namespace installtest;

class Drive : public InstallerTest {
protected:
    // The window and colour that the source step leaves, with its line on the first row.
    static void sourceStepDone() {
        install::fillBackground(platform::textmode::c80);
        install::clearWorkArea();
        console::window(14, 8, 66, 14);
        console::textColor(11);
        console::writeLn("Source drive is:  A:");
    }
    // The letter chosen is written to `drive` only when the step returns.
    int choose(std::uint8_t count, char& drive) {
        return run([&] { drive = install::chooseDestinationDrive(count); });
    }
};

TEST_F(Drive, ListsTheDrivesAndAsks) {
    struct Case {
        std::uint8_t count;
        std::string list;
    };
    for (const Case& c :
         {Case{0, "Drive options found:  "}, Case{3, "Drive options found:  [A] [B] [C] "}}) {
        sourceStepDone();
        char drive = '?';
        EXPECT_EQ(choose(c.count, drive), keysUsedUp);
        // The question is longer than the window: it goes on at the start of the next row.
        expectCells({
            {8, 14, "Source drive is:  A:", 0x0B},
            {9, 14, c.list, 0x0B},
            {10, 14, "On which drive do you wish to install LUMENTA (series", 0x0B},
            {11, 14, "):  ", 0x0B},
        });
        EXPECT_EQ(attrAt(9, 14 + int(c.list.size())), 0x00);
        expectConsole(18, 11, 14, 8, 66, 14, 0x0B);
    }
}

// A letter without a drive: INVALID in light red for 2500 ms, then the three lines go and
// the short question takes their place.
TEST_F(Drive, LetterBeyondTheTableIsInvalid) {
    sourceStepDone();
    keys("z");
    char drive = '?';
    EXPECT_EQ(choose(2, drive), keysUsedUp);

    ASSERT_EQ(screens.atDelays.size(), 1u);
    EXPECT_EQ(host->clock().now(), 2500);
    EXPECT_EQ(textIn(screens.atDelays[0], 11, 14, 5), "):  z");
    EXPECT_EQ(textIn(screens.atDelays[0], 12, 14, 28), "This drive shows as INVALID!");
    EXPECT_EQ(textIn(screens.atDelays[0], 13, 14, 30), "Please re-check your choice...");
    EXPECT_EQ(screens.atDelays[0].attrAt(13, 11), 0x0C);
    EXPECT_EQ(screens.atDelays[0].attrAt(13, 12), 0x0C);

    expectCells({
        {10, 14, "On which drive do you wish to install LUMENTA (series", 0x0B},
        {11, 14, "Drive on which to install LUMENTA (series):  ", 0x0B},
    });
    expectFill(59, 11, 66, 11, ' ', 0x00);
    expectFill(14, 12, 66, 14, ' ', 0x00);
    expectConsole(59, 11, 14, 8, 66, 14, 0x0B);
}

TEST_F(Drive, FreeSpaceReportInYellowAndCyan) {
    sourceStepDone();
    keys("c");  // lower case: echoed so, reported in upper case
    char drive = '?';
    EXPECT_EQ(choose(3, drive), keysUsedUp);
    expectCells({
        {8, 14, "LUMENTA (series) needs ", 0x0B},
        {8, 37, "810000", 0x0E},
        {8, 43, " bytes of memory.", 0x0B},
        {10, 14, "Is this choice O.K. (Y/N)? ", 0x0B},
    });
    std::size_t digits = 0;
    while (std::isdigit(static_cast<unsigned char>(text(9, 14 + int(digits), 1)[0]))) ++digits;
    ASSERT_GT(digits, 0u);
    EXPECT_EQ(attrAt(9, 14), 0x0E);
    // The temporary folder lies on a disk with more than 810000 bytes free.
    expectCells({{9, 14 + int(digits), " free bytes on [C] appear to be enough:  ", 0x0B}});
    expectFill(14, 11, 66, 14, ' ', 0x0B);  // cleared in the light cyan of the prompt
}

TEST_F(Drive, SmallDiskIsNotEnoughButCanBeChosen) {
    const fs::path small = temp.path() / "small";
    fs::create_directories(small);
    auto answer = inOwnMounts([&] {
        if (!mountTmpfs(small, 256 * 1024)) return std::string("no tmpfs");
        startMachine({{'A', driveA}, {'C', driveC}, {'D', small}});
        sourceStepDone();
        keys("d y");
        char drive = '?';
        if (choose(3, drive) != returned || drive != 'd') return std::string("not accepted");
        const platform::TextScreen& report = screens.atKeys[1];
        std::string line = textIn(report, 9, 14, 53);
        line.erase(line.find_last_not_of(' ') + 1);
        return line.substr(line.find(' '));
    });
    if (!answer) GTEST_SKIP() << "no mount namespace on this machine";
    EXPECT_EQ(*answer, " free bytes on [D] are not enough.");
}

TEST_F(Drive, NoAsksAgainWithTheShortQuestion) {
    sourceStepDone();
    keys("C n");
    char drive = '?';
    EXPECT_EQ(choose(3, drive), keysUsedUp);
    expectCells({{8, 14, "Drive on which to install LUMENTA (series):  ", 0x0B}});
    expectFill(59, 8, 66, 8, ' ', 0x00);
    expectFill(14, 9, 66, 14, ' ', 0x00);

    sourceStepDone();
    keys("c n C y");
    EXPECT_EQ(choose(3, drive), returned);
    EXPECT_EQ(drive, 'C');
    expectFill(11, 6, 69, 16, ' ', 0x00);
    expectConsole(11, 6, 11, 6, 69, 16, 0x00);
}

// Keys that neither prompt expects are dropped without an echo.
TEST_F(Drive, OtherKeysAreIgnored) {
    sourceStepDone();
    keys("1 . enter esc space f1 up c x 1 enter esc f1 Y");
    char drive = '?';
    EXPECT_EQ(choose(3, drive), returned);
    EXPECT_EQ(drive, 'c');
    ASSERT_EQ(screens.atKeys.size(), 14u);
    EXPECT_EQ(textIn(screens.atKeys[7], 11, 14, 53), "):  " + std::string(49, ' '));
    EXPECT_EQ(textIn(screens.atKeys[13], 10, 14, 28), "Is this choice O.K. (Y/N)?  ");
}

TEST_F(Drive, CancelAtBothPrompts) {
    expectCancelChangesNothing(
        sourceStepDone, [] { install::chooseDestinationDrive(3); }, "alt-q y c alt-q y y");

    sourceStepDone();
    keys("c alt-q n");
    char drive = '?';
    EXPECT_EQ(choose(3, drive), 0);
}

}  // namespace
