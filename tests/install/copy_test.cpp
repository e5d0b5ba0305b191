// The copy of the eighteen files, every DOS error in words, and the two summaries.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_testing.h"
#include "platform/host/host.h"
#include "tests/install/fixture.h"

namespace {

using namespace installtest;
using Lines = std::vector<std::string>;

// Fixture for the copy tests. A test puts files on A:, then either calls copyAll for the whole run
// with its prompts and summary, or calls copyWindow and install::copyFile for a single file. The
// results are read back from the two drive folders, the lines written and the screens kept at each
// key wait.
class Copy : public InstallerTest {
protected:
    // Puts `count` of the series' files on A:, file i of `sizes[i]` bytes.
    void seriesOnA(const std::vector<std::size_t>& sizes) {
        // The index is also passed to patternBytes, so files of equal size need not have equal
        // contents. A list shorter than installFiles leaves the last files off A:; a longer one
        // would index past its end.
        for (std::size_t i = 0; i < sizes.size(); ++i)
            writeBytes(driveA / std::string(install::installFiles[i]),
                       patternBytes(sizes[i], unsigned(i)));
    }
    // Tests that call copyFile or reportIoError directly need this first. It sets the same window
    // and colour that expectConsole finds after a full run: 51 columns by 8 rows, attribute 0x03.
    static void copyWindow() {
        install::fillBackground(platform::textmode::c80);
        console::window(15, 8, 65, 15);
        console::textAttr(0x03);
        console::clrScr();
    }
    // The result tells how the run ended: `returned` when copyAllFiles came back, keysUsedUp when
    // it waited for a key the script did not have, 0 when the user left at a prompt.
    int copyAll(const char* sourcePath = "A:\\", const char* destPath = "C:\\LUMENTA") {
        return run([&] { install::copyAllFiles(sourcePath, destPath); });
    }
    // The handles the DOS services still give out (15 when the program holds none), opening
    // A:\OUTLINE.DOC again and again.
    static int freeHandles() {
        std::vector<dos::Handle> held;
        // Counts by opening until the services refuse. The limit of 30 ends the loop even if they
        // never do. A:\OUTLINE.DOC must exist, or the first open fails and the count is 0.
        for (dos::Handle h; held.size() < 30 && dos::openFile("A:\\OUTLINE.DOC", 0, h) == dos::ok;)
            held.push_back(h);
        // Everything opened for the count is closed again, so that measuring does not change what
        // the next call finds.
        for (dos::Handle h : held) dos::closeFile(h);
        return int(held.size());
    }
};

TEST_F(Copy, EighteenFilesByteForByte) {
    // Sizes chosen for the edges: an empty file, one byte, one below, at and above 2048 and 65536,
    // and one of 1048583 bytes, just over a megabyte.
    const std::vector<std::size_t> sizes = {0,    1,  2047, 2048,  2049,  (1 << 20) + 7,
                                            4096, 10, 100,  65535, 65536, 65537,
                                            2,    3,  4,    5,     6,     123456};
    seriesOnA(sizes);
    fs::create_directories(driveC / "LUMENTA");
    writeBytes(driveC / "LUMENTA" / "TERMS.DOC", std::string(50000, 'x'));  // replaced unasked
    // One key for the prompt after the copy lines and one for the summary. With both answered,
    // copyAllFiles returns instead of running out of keys.
    keys("x x");
    EXPECT_EQ(copyAll(), returned);
    for (std::size_t i = 0; i < 18; ++i) {
        const std::string name(install::installFiles[i]);
        EXPECT_EQ(readBytes(driveC / "LUMENTA" / name), readBytes(driveA / name)) << name;
        // Equal contents alone would also hold if both files had been cut short, so the size is
        // checked against the number asked for.
        EXPECT_EQ(fs::file_size(driveC / "LUMENTA" / name), sizes[i]) << name;
    }
    // The installed programs can be run.
    EXPECT_NE(fs::status(driveC / "LUMENTA" / "TALVEN.EXE").permissions() & fs::perms::owner_exec,
              fs::perms::none);

    // The copy lines scrolled in the eight rows; the prompt stands under the last one.
    ASSERT_EQ(screens.atKeys.size(), 2u);
    const platform::TextScreen& lines = screens.atKeys[0];
    // Eighteen lines went through eight rows, and the line break after the last one left row 15
    // for the prompt. So rows 8 to 14 hold files 11 to 17: row 8 shows installFiles[11], row 14
    // installFiles[17].
    for (int row = 8; row <= 14; ++row) {
        const std::string name(install::installFiles[std::size_t(row) + 3]);
        const std::string line = " Copying A:\\" + name + " to C:\\LUMENTA\\" + name;
        // One cell more than the line is read, and it must be blank: nothing may be left over
        // behind the name.
        EXPECT_EQ(textIn(lines, row, 15, int(line.size()) + 1), line + " ");
        // attrAt counts columns and rows from 0 while textIn counts from 1, so (14, row - 1) is
        // the first cell of the line just checked.
        EXPECT_EQ(lines.attrAt(14, row - 1), 0x03);
    }
    EXPECT_EQ(textIn(lines, 15, 15, 31), "              Press any key... ");
    EXPECT_EQ(textIn(screens.atKeys[1], 8, 15, 49),
              " LUMENTA (series) should now be installed on your");
}

TEST_F(Copy, PanelAndSuccessSummary) {
    seriesOnA(std::vector<std::size_t>(18, 10));
    fs::create_directories(driveC / "LUMENTA");
    // The only key answers the prompt after the copy lines. The summary then waits in vain and the
    // run ends there, with the summary still on the screen for the checks below.
    keys("x");
    EXPECT_EQ(copyAll(), keysUsedUp);
    // The two frames nest: the inner box of the first is the outer box of the second, whose inner
    // box is the text window itself.
    expectFrame({12, 6, 68, 17}, {14, 7, 66, 16}, 0x75);
    expectFrame({14, 7, 66, 16}, {15, 8, 65, 15}, 0x00);
    expectFill(11, 6, 11, 16, ' ', 0x00);  // the work area around the panel
    expectFill(15, 12, 65, 15, ' ', 0x00);
    expectCells({
        {8, 15, " LUMENTA (series) should now be installed on your", 0x03},
        {9, 15, " system.  Good luck, and we hope you enjoy using", 0x03},
        {10, 15, " LUMENTA (series)", 0x03},
        {11, 15, "              Press any key...", 0x03},
    });
    // The cursor rests right behind the prompt: 30 characters from column 15 end at column 44,
    // which leaves it at column 45.
    expectConsole(45, 11, 15, 8, 65, 15, 0x03);
}

// A source without the series: every file is tried and reported, then the failure summary.
TEST_F(Copy, EveryFileIsTriedAndTheFailureSummary) {
    writeBytes(driveA / "OUTLINE.DOC", "outline");
    writeBytes(driveA / "TALVEN.EXE", "program");
    fs::create_directories(driveC / "LUMENTA");
    keys("x");
    EXPECT_EQ(copyAll(), keysUsedUp);
    Lines expected;
    // The two files that exist must still get their copy line in their place in the order, which
    // shows that a missing file does not stop the run.
    for (std::string_view file : install::installFiles) {
        const std::string name(file);
        expected.push_back(name == "OUTLINE.DOC" || name == "TALVEN.EXE"
                               ? " Copying A:\\" + name + " to C:\\LUMENTA\\" + name
                               : " File A:\\" + name + " not found!");
    }
    Lines written = writtenLines();
    // Must stop the test when it fails, because the next line takes an iterator 18 lines in.
    ASSERT_GE(written.size(), 18u);
    EXPECT_EQ(Lines(written.begin(), written.begin() + 18), expected);
    EXPECT_EQ(readBytes(driveC / "LUMENTA" / "TALVEN.EXE"), "program");
    // After errors this prompt is indented by 12 blanks, not the 14 it has after a run without
    // them.
    EXPECT_EQ(textIn(screens.atKeys[0], 15, 15, 29), "            Press any key... ");
    // The first prompt is still in the copy colour; only the summary that follows changes to 0x05.
    EXPECT_EQ(screens.atKeys[0].attrAt(14, 14), 0x03);

    // Seven lines that fill their rows, the first and third to the last column.
    expectCells({
        {8, 15, " Because errors were found, LUMENTA (series) may be", 0x05},
        {9, 15, " improperly installed.  Please check your drives.", 0x05},
        {10, 15, " The SOURCE drive must contain the LUMENTA (series)", 0x05},
        {11, 15, " files, and the DESTINATION drive must have more", 0x05},
        {12, 15, " than 810 KB of FREE memory.", 0x05},
        {13, 15, " Once you have checked your system, you will need", 0x05},
        {14, 15, " to run INSTALL again.", 0x05},
        {15, 15, "              Press any key...", 0x05},
    });
    // The seventh line is 22 characters long, so it ends at column 36 and the rest of its row must
    // be blank.
    expectFill(37, 14, 65, 14, ' ', 0x00);
    expectConsole(45, 15, 15, 8, 65, 15, 0x05);
}

TEST_F(Copy, CancelAtTheSummaries) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failure" : "success");
        expectCancelChangesNothing(
            [&] {
                startMachine({{'A', driveA}, {'C', driveC}});
                // Clears out what an earlier run copied, so that the destination folder starts
                // empty.
                fs::remove_all(driveC / "LUMENTA");
                fs::create_directories(driveC / "LUMENTA");
                seriesOnA(std::vector<std::size_t>(fails ? 17 : 18, 3000));
            },
            [&] { install::copyAllFiles("A:\\", "C:\\LUMENTA"); }, "alt-q y alt-q y");
    }
    seriesOnA(std::vector<std::size_t>(18, 1));
    // The x passes the first prompt; alt-q and n then come at the summary and end the run with
    // code 0.
    keys("x alt-q n");
    EXPECT_EQ(copyAll(), 0);
}

// Each error of a copy made to happen for real; the copy reports it on one line, records
// it and closes whatever it had opened.
TEST_F(Copy, ErrorsFromRealSituations) {
    // `arrange` runs last before the copy, so it can replace the machine or block the destination.
    // `lines` leaves out the empty line that writtenLines gives at the end.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char *source, *dest;
        Lines lines;
    };
    const fs::path ownFolder = temp.path() / "a";
    const std::vector<Case> cases = {
        {"file not found",
         [] {},
         "A:\\MISSING.DOC",
         "C:\\MISSING.DOC",
         {" File A:\\MISSING.DOC not found!"}},
        {"source path not found",
         [] {},
         "A:\\NOPE\\OUTLINE.DOC",
         "C:\\OUTLINE.DOC",
         {" Path A:\\NOPE\\OUTLINE.DOC not found!"}},
        {"destination path not found",
         [] {},
         "A:\\OUTLINE.DOC",
         "C:\\NOPE\\OUTLINE.DOC",
         {" Path C:\\NOPE\\OUTLINE.DOC not found!"}},
        {"destination directory is a file",
         [&] { writeBytes(driveC / "LUMENTA", "file"); },
         "A:\\OUTLINE.DOC",
         "C:\\LUMENTA\\OUTLINE.DOC",
         {" Path C:\\LUMENTA\\OUTLINE.DOC not found!"}},
        {"destination is a directory",
         [&] { fs::create_directories(driveC / "OUTLINE.DOC"); },
         "A:\\OUTLINE.DOC",
         "C:\\OUTLINE.DOC",
         {" Access to file C:\\OUTLINE.DOC denied!"}},
        {"onto itself",
         [] {},
         "A:\\OUTLINE.DOC",
         "A:\\OUTLINE.DOC",
         {" Access to file A:\\OUTLINE.DOC denied!"}},
        {"onto itself through another drive",
         [&] {
             // Both drives are expected to reach the same file. The two names differ in drive and
             // in letter case, so comparing the paths as text would not notice it.
             startMachine({{'A', driveA}, {'B', ownFolder}, {'C', driveC}});
             // The loop set the window up for the machine it started, so a case that starts
             // another one sets it up again.
             copyWindow();
         },
         "A:\\OUTLINE.DOC",
         "B:\\outline.doc",
         {" Access to file B:\\outline.doc denied!"}},
        {"destination drive not ready",
         [&] {
             // The folder behind D: is never created here. The copy must answer with the line that
             // reportIoError gives to codes without a wording of their own.
             startMachine({{'A', driveA}, {'C', driveC}, {'D', temp.path() / "no disk"}});
             copyWindow();
         },
         "A:\\OUTLINE.DOC",
         "D:\\OUTLINE.DOC",
         {" Undefined error!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startMachine({{'A', driveA}, {'C', driveC}});
        // Some cases leave a file or a directory in the way on C:, such as a directory named
        // OUTLINE.DOC, which would change the outcome of the next case.
        fs::remove_all(driveC);
        fs::create_directories(driveC);
        writeBytes(driveA / "OUTLINE.DOC", "the outline");
        ::chmod((driveA / "OUTLINE.DOC").c_str(), 0644);
        copyWindow();
        c.arrange();
        EXPECT_FALSE(install::copyFile(c.source, c.dest));
        Lines lines = writtenLines();
        // The last line written ends with a line break, so writtenLines closes with an empty line
        // that the cases do not list.
        lines.pop_back();
        EXPECT_EQ(lines, c.lines);
        // Matters most for the copies onto themselves: creating the destination before noticing
        // would have emptied the source.
        EXPECT_EQ(readBytes(driveA / "OUTLINE.DOC"), "the outline");
        EXPECT_EQ(freeHandles(), 15);
    }
}

// The copy only reads its sources: a read-only file (the series copied off a CD, say) installs.
TEST_F(Copy, AReadOnlySourceInstalls) {
    writeBytes(driveA / "OUTLINE.DOC", "the outline");
    ::chmod((driveA / "OUTLINE.DOC").c_str(), 0444);
    copyWindow();
    EXPECT_TRUE(install::copyFile("A:\\OUTLINE.DOC", "C:\\OUTLINE.DOC"));
    EXPECT_EQ(writtenLines(), (Lines{" Copying A:\\OUTLINE.DOC to C:\\OUTLINE.DOC", ""}));
    EXPECT_EQ(readBytes(driveC / "OUTLINE.DOC"), "the outline");
}

// Installing again onto a disk that fills up half-way through the program: the same report
// as ever, and the program installed before stays whole (no part of the new one in its place).
TEST_F(Copy, AReinstallOntoADiskThatFillsUpKeepsTheOldFile) {
    const fs::path small = temp.path() / "small";
    fs::create_directories(small);
    // The new program would fit on the empty 1024 KB disk, but not next to the old one: 300 KB are
    // taken, at most 724 KB are free and 900 KB are needed. So the disk fills while the old file
    // is still there.
    const std::string oldProgram = patternBytes(300 * 1024, 7),
                      newProgram = patternBytes(900 * 1024, 8);
    writeBytes(driveA / "TALVEN.EXE", newProgram);
    // The lambda packs all it saw into one string, and the test compares that string once
    // inOwnMounts has returned it.
    auto answer = inOwnMounts([&]() -> std::string {
        if (!mountTmpfs(small, 1 << 20)) return "no tmpfs";
        writeBytes(small / "TALVEN.EXE", oldProgram);
        startMachine({{'A', driveA}, {'C', small}});
        copyWindow();
        const bool copied = install::copyFile("A:\\TALVEN.EXE", "C:\\TALVEN.EXE");
        std::string out;
        for (const std::string& line : writtenLines()) out += line + "|";
        std::size_t entries = 0;
        // The count must be 1, the old program alone: no partly written file may stay behind under
        // another name.
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(small)) ++entries;
        return out + (copied ? "copied" : "failed") +
               (readBytes(small / "TALVEN.EXE") == oldProgram ? " old" : " lost") + " entries " +
               std::to_string(entries);
    });
    if (!answer || *answer == "no tmpfs")
        GTEST_SKIP() << "needs a mount namespace and tmpfs (root) for a small disk";
    EXPECT_EQ(*answer,
              " Copying A:\\TALVEN.EXE to C:\\TALVEN.EXE| Disk Full!||failed old entries 1");
}

// Installing again from a disk that fails a read, at the file's start or past its first
// megabyte: the error in words against the source, the program installed before byte for
// byte, and an ending code that says a file was not copied. A file the disk lacks is no such
// failure.
TEST_F(Copy, AReinstallFromADiskThatFailsAReadKeepsTheOldFile) {
    struct Row {
        off_t failsAt;
        int error;
        const char* line;
    };
    const std::string oldProgram = patternBytes(300000, 7), newProgram = patternBytes(1200000, 8);
    // The first row fails before any data arrives, the others after 1000000 of 1200000 bytes, when
    // much has already been written. EIO and EACCES must give the same words, EBADF its own.
    for (const Row& r : {Row{0, EIO, " Access to file A:\\TALVEN.EXE denied!"},
                         Row{1000000, EIO, " Access to file A:\\TALVEN.EXE denied!"},
                         Row{1000000, EACCES, " Access to file A:\\TALVEN.EXE denied!"},
                         Row{1000000, EBADF, " File handle A:\\TALVEN.EXE invalid!"}}) {
        SCOPED_TRACE(std::to_string(r.failsAt) + " " + std::strerror(r.error));
        writeBytes(driveA / "TALVEN.EXE", newProgram);
        writeBytes(driveC / "TALVEN.EXE", oldProgram);
        startMachine({{'A', driveA}, {'C', driveC}});
        // Clears fileNotCopied from the row before, which would otherwise break the check after
        // the missing file.
        install::state = {};
        // Stands in for the host's read and fails at an exact offset. A read that would cross
        // failsAt is cut to end there: with failsAt 1000000, one of 2048 bytes at 999000 gets at
        // most 1000. The next read starts at failsAt and returns -1 with the row's errno.
        dos::state().host.read = [r](int fd, void* data, std::size_t size) -> ssize_t {
            const off_t here = ::lseek(fd, 0, SEEK_CUR);
            if (here >= r.failsAt) {
                errno = r.error;
                return -1;
            }
            return ::read(fd, data, std::min<std::size_t>(size, std::size_t(r.failsAt - here)));
        };
        copyWindow();
        EXPECT_FALSE(install::copyFile("A:\\MISSING.EXE", "C:\\MISSING.EXE"));
        // Checked between the two copies, because the second one sets the flag that gives the
        // ending code below.
        EXPECT_FALSE(install::state.fileNotCopied);
        EXPECT_FALSE(install::copyFile("A:\\TALVEN.EXE", "C:\\TALVEN.EXE"));
        dos::state().host = dos::realHostSeams();
        EXPECT_EQ(writtenLines(), (Lines{" File A:\\MISSING.EXE not found!",
                                         " Copying A:\\TALVEN.EXE to C:\\TALVEN.EXE", r.line, ""}));
        // EXPECT_TRUE on the comparison keeps a failure from printing both files, 300000 bytes or
        // more.
        EXPECT_TRUE(readBytes(driveC / "TALVEN.EXE") == oldProgram);
        EXPECT_EQ(std::distance(fs::directory_iterator(driveC), fs::directory_iterator{}), 1);
        EXPECT_EQ(run(install::restoreAndExit), install::fileNotCopiedCode);
    }
}

TEST_F(Copy, TooManyOpenFiles) {
    writeBytes(driveA / "OUTLINE.DOC", "the outline");
    ASSERT_EQ(freeHandles(), 15);
    std::vector<dos::Handle> held;
    // Uses up every handle the services give out; the loop ends only when an open is refused.
    for (dos::Handle h; dos::openFile("A:\\OUTLINE.DOC", 0, h) == dos::ok;) held.push_back(h);
    ASSERT_EQ(held.size(), 15u);
    copyWindow();
    EXPECT_FALSE(install::copyFile("A:\\OUTLINE.DOC", "C:\\OUTLINE.DOC"));
    // One handle free: the source opens, the destination cannot be created.
    dos::closeFile(held.back());
    // Taken off the list so that the closing loop below does not close the same handle a second
    // time.
    held.pop_back();
    EXPECT_FALSE(install::copyFile("A:\\OUTLINE.DOC", "C:\\OUTLINE.DOC"));
    EXPECT_EQ(writtenLines(), (Lines{" Too many open files!", " Too many open files!", ""}));
    for (dos::Handle h : held) dos::closeFile(h);
    // Also shows that the second copy closed its source after the destination could not be
    // created; otherwise only 14 would be free.
    EXPECT_EQ(freeHandles(), 15);
}

// Small and read-only filesystems of our own: a full disk, a write-protected one, and the
// series read from read-only media.
TEST_F(Copy, FullAndWriteProtectedDisks) {
    const fs::path small = temp.path() / "small", locked = temp.path() / "locked",
                   media = temp.path() / "media";
    for (const auto& p : {small, locked, media}) fs::create_directories(p);
    auto answer = inOwnMounts([&]() -> std::string {
        if (!mountTmpfs(small, 64 * 1024) || !mountTmpfs(locked, 64 * 1024) ||
            !mountTmpfs(media, 1 << 20))
            return "no tmpfs";
        writeBytes(media / "OUTLINE.DOC", patternBytes(5000, 1));
        // 200000 bytes fit on the 1 MB media but not on the 64 KB disk, so this is the file that
        // fills C:. The 5000 bytes before it fit.
        writeBytes(media / "CHANGES.DOC", patternBytes(200000, 2));
        writeBytes(media / "MAILIN.FRM", "");
        writeBytes(media / "FIRST.DOC", "x");
        // The media can only be made read-only after its files are written.
        if (!remountReadOnly(locked) || !remountReadOnly(media)) return "no read-only remount";
        startMachine({{'A', media}, {'C', small}, {'D', locked}});
        copyWindow();
        std::string out;
        for (const char* name : {"OUTLINE.DOC", "CHANGES.DOC", "MAILIN.FRM", "FIRST.DOC"}) {
            const std::string source = std::string("A:\\") + name;
            install::copyFile(source, std::string("C:\\") + name);
            install::copyFile(source, std::string("D:\\") + name);
        }
        // The file copied before the disk filled up must be untouched by the failed copy after it.
        const bool sameBytes = readBytes(small / "OUTLINE.DOC") == readBytes(media / "OUTLINE.DOC");
        for (const std::string& line : writtenLines()) out += line + "|";
        return out + (sameBytes ? "same" : "differs") +
               (freeHandles() == 15 ? " closed" : " leaked");
    });
    if (!answer) GTEST_SKIP() << "no mount namespace on this machine";
    EXPECT_EQ(*answer,
              " Copying A:\\OUTLINE.DOC to C:\\OUTLINE.DOC|"
              " Disk is write-protected!|"
              " Copying A:\\CHANGES.DOC to C:\\CHANGES.DOC|"
              " Disk Full!|"
              " Disk is write-protected!|"
              " Copying A:\\MAILIN.FRM to C:\\MAILIN.FRM|"  // nothing to write: no error
              " Disk is write-protected!|"
              // What did not fit of CHANGES.DOC went again: the disk has room for one byte.
              " Copying A:\\FIRST.DOC to C:\\FIRST.DOC|"
              " Disk is write-protected!|"
              "|same closed");
}

TEST_F(Copy, ReportIoErrorLines) {
    struct Case {
        std::uint16_t code;
        const char* line;
    };
    copyWindow();
    // The codes at the end have no wording: 151 lies between two listed codes, and 65535 is the
    // largest a 16-bit code can be.
    const std::vector<Case> cases = {
        {2, " File X:\\NAME.EXT not found!"},
        {3, " Path X:\\NAME.EXT not found!"},
        {4, " Too many open files!"},
        {5, " Access to file X:\\NAME.EXT denied!"},
        {6, " File handle X:\\NAME.EXT invalid!"},
        {12, " File access code X:\\NAME.EXT invalid!"},
        {100, " Passed End of File marker X:\\NAME.EXT!"},
        {101, " Disk Full!"},
        {102, " Unassigned file name X:\\NAME.EXT!"},
        {103, " Unopen File X:\\NAME.EXT!"},
        {104, " File X:\\NAME.EXT not open for input!"},
        {105, " File X:\\NAME.EXT not open for output!"},
        {150, " Disk is write-protected!"},
        {152, " Undefined error!"},
        {1, " Undefined error!"},
        {15, " Undefined error!"},
        {151, " Undefined error!"},
        {65535, " Undefined error!"},
    };
    Lines expected;
    for (const Case& c : cases) {
        install::reportIoError(c.code, "X:\\NAME.EXT");
        expected.push_back(c.line);
    }
    expected.push_back("");
    // Eighteen lines went through a window of eight rows, so this compares all that was written,
    // not just what is still on the screen.
    EXPECT_EQ(writtenLines(), expected);
}

}  // namespace
