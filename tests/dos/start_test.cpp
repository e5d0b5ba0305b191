// Start-up: the current drive and directory from the host's working folder, and the
// program's own DOS path.
#include "dos_fixture.h"

namespace {

using dostest::DosTest;

// Starts DOS sessions from different host working folders, drive tables and program files, and
// checks the current drive, the directories and the program's path that result. startDrives takes
// all of these and comes before the queries. This helper reads back a directory, where drive 0
// means the current one and 1 means A:; the root comes back as an empty string. The default drive
// table is checked last, without a session.
std::string currentDirectory(std::uint8_t drive) {
    std::string path;
    dos::getCurrentDirectory(drive, path);
    return path;
}

// When several drives hold the working folder, the one with the deepest folder wins: C: on "c"
// beats A: on the whole tree, and D: on "c/Games" beats C:.
TEST_F(DosTest, StartsInTheDeepestDriveHoldingTheWorkingFolder) {
    tree.dir("c/Games/New");
    tree.dir("c/sub");
    struct Row {
        const char* working;
        std::vector<dos::DriveSetup> drives;
        std::uint8_t drive;
        const char* dir;
    };
    const Row rows[] = {
        {"c/Games/New", {{'A', tree.root()}, {'C', tree / "c"}}, 2, "GAMES\\NEW"},
        {"c/Games/New", {{'C', tree.root()}, {'D', tree / "c/Games"}}, 3, "NEW"},
        {"c/sub", {{'A', tree / "c"}, {'B', tree / "c"}}, 0, "SUB"},  // one disk shown twice: A:
        {"c", {{'A', tree / "a"}, {'C', tree / "c"}}, 2, ""},
        {".", {{'A', tree / "c"}, {'C', tree / "c"}}, 2, ""},  // outside every drive: C:
        {".", {{'A', tree / "c"}, {'D', tree / "c"}}, 0, ""},  // no C: the first drive
        {"c/sub", {{'D', tree / "c"}, {'C', tree / "missing"}}, 3, "SUB"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.working);
        startDrives(r.drives, tree / r.working);
        EXPECT_EQ(dos::getCurrentDrive(), r.drive);
        EXPECT_EQ(currentDirectory(0), r.dir);
        for (const auto& d : r.drives) {
            // getCurrentDrive counts A: as 0 but getCurrentDirectory counts it as 1, hence the n +
            // 1 below. Drives other than the starting one must be at their root, even B: when it
            // shows the same folder as A:.
            auto n = static_cast<std::uint8_t>(d.letter - 'A');
            if (n != r.drive) {
                EXPECT_EQ(currentDirectory(static_cast<std::uint8_t>(n + 1)), "") << d.letter;
            }
        }
    }
}

TEST_F(DosTest, StartsAsDeepAsDosCanSpellAndKeep) {
    tree.dir("c/Games/my saves/slot1");
    startDrives({{'C', tree / "c"}}, tree / "c/Games/my saves/slot1");
    EXPECT_EQ(currentDirectory(0), "GAMES\\MYSAVE~1\\SLOT1");  // "my saves" under its alias
    std::string deep = "c";
    for (int i = 0; i < 8; ++i) deep += "/level_" + std::to_string(i);  // 8 x 7 + 7 = 63 characters
    // One more level would need 8 characters more, 71 in all, so the session starts in level_7,
    // the deepest folder that still fits.
    deep += "/toodeep";
    tree.dir(deep);
    startDrives({{'C', tree / "c"}}, tree / deep);
    EXPECT_EQ(currentDirectory(0),
              "LEVEL_0\\LEVEL_1\\LEVEL_2\\LEVEL_3\\LEVEL_4\\LEVEL_5\\LEVEL_6\\LEVEL_7");
}

TEST_F(DosTest, RelativeDriveFoldersCountFromTheWorkingFolder) {
    tree.file("disk/README.TXT");
    // "disk" is a relative folder and is looked up below the second argument, the working folder.
    startDrives({{'A', "disk"}}, tree.root());
    dos::Handle h = 0;
    EXPECT_EQ(dos::openFile("A:\\README.TXT", 0, h), dos::ok);
}

TEST_F(DosTest, ProgramPathIsTheDosPathOfTheProgramFile) {
    tree.file("disk/install", "", dostest::fs::perms(0755));
    tree.file("disk/Series/Install", "", dostest::fs::perms(0755));
    tree.file("disk/my install", "", dostest::fs::perms(0755));
    struct Row {
        const char* program;
        dos::Version version;
        const char* expected;
    };
    const Row rows[] = {
        {"disk/install", {5, 0}, "A:\\INSTALL"},
        {"disk/Series/Install", {3, 0}, "A:\\SERIES\\INSTALL"},
        {"disk/install", {2, 11}, ""},                // DOS 2 does not tell a program its path
        {"disk/my install", {5, 0}, "A:\\MYINST~1"},  // under its alias
        {"elsewhere/install", {5, 0}, ""},
    };
    for (const auto& r : rows) {
        // Both drives show the folder, and the path is spelled with A:, the first. A program
        // outside the drives has no DOS path and gives an empty string.
        startDrives({{'A', tree / "disk"}, {'B', tree / "disk"}}, "/", r.version, tree / r.program);
        EXPECT_EQ(dos::programPath(), r.expected) << r.program;
    }
}

TEST(DosDefaultDrives, FloppyTwiceAndTheHomeFolder) {
    auto drives = dos::defaultDrives("/opt/lumenta/install", "/home/user");
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].letter, 'A');
    EXPECT_EQ(drives[0].folder, "/opt/lumenta");
    EXPECT_EQ(drives[1].letter, 'B');
    EXPECT_EQ(drives[1].folder, "/opt/lumenta");
    EXPECT_EQ(drives[2].letter, 'C');
    EXPECT_EQ(drives[2].folder, "/home/user");
    // Without a home folder, whether null or empty, C: is left out and the two floppy drives
    // remain.
    EXPECT_EQ(dos::defaultDrives("/opt/lumenta/install", nullptr).size(), 2u);
    EXPECT_EQ(dos::defaultDrives("/opt/lumenta/install", "").size(), 2u);
}

}  // namespace
