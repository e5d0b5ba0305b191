// Path resolution: DOS paths against the current drive and directories and the host entries.
#include <string>

#include "dos_fixture.h"

namespace {

using dos::LeafState;
using dostest::DosTest;

// Resolves DOS paths against a throwaway host tree and checks the error code or, on success, the
// host folder, the state of the last component and the host file it stands for. The fixture plants
// names that collide once cut to 8.3 and links that stay in or leave the drive; startAt then sets
// up the drives and the current directories, and has to run before a path is resolved. Table rows
// carry their own starting point, so their order does not matter. The length limit is checked on
// parsePath alone, which needs no such folders on the host.
struct ResolveCase {
    const char* path;
    char currentDrive;
    const char* currentDirOfA;  // DOS form, "" for the root
    std::uint16_t code;         // 0: resolved
    const char* hostDir;        // relative to the tree; "." for its top
    LeafState leaf;
    const char* leafPath;  // relative to the tree, for found and missing leaves
};

// Holds the host tree that the rows name. Drive A: shows "a" and C: shows "c", while "outside"
// lies next to them, so a path that reaches it has left its drive.
class DosResolve : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        tree.file("a/Readme.txt");
        tree.file("a/SERIES/outline.doc");
        tree.file("a/educational/file.txt");
        tree.file("a/plain");
        // Cut to 8.3, "longername1" gives LONGERNA, which its neighbour really is called. The real
        // short name keeps the entry, and the long one answers to LONGER~1.
        tree.file("a/amb/longername1");
        tree.file("a/amb/LONGERNA");
        // Made in the reverse of name order, so LONGER~1 going to longername1 shows that aliases
        // are numbered by name and not by creation.
        tree.file("a/amb2/longername2");
        tree.file("a/amb2/longername1");
        // Two files differing in case only need a case-sensitive host filesystem. Upper case sorts
        // first, so README.TXT keeps the plain name and readme.txt becomes README~1.TXT.
        tree.file("a/case/readme.txt");
        tree.file("a/case/README.TXT");
        tree.file("outside/secret.txt", "secret");
        tree.link("a/out", tree / "outside");
        tree.link("a/outfile", tree / "outside/secret.txt");
        // The target is never made. A dangling link counts as escaped, not missing, so it is not
        // reported as a name free for a new file.
        tree.link("a/dangling", tree / "nowhere");
        tree.link("a/inlink", tree / "a/SERIES");
        // Relative to "a", ".." is the top of the tree, one level above the drive, so a path
        // through this link is refused although "outside" exists there.
        tree.link("a/up", "..");
        tree.dir("c/Games");
    }

    // Sets up fresh drives, then the current drive and, when dirOfA is not empty, the current
    // directory of A:. That directory belongs to A: even when the current drive is C:, as the row
    // "A:OUTLINE.DOC" from C: relies on.
    void startAt(char drive, const std::string& dirOfA) {
        // The folder of B: is never made, which gives driveNotReady. A letter absent from this
        // list, such as Q:, gives invalidDrive instead.
        startDrives({{'A', tree / "a"}, {'B', tree / "missing"}, {'C', tree / "c"}});
        // Drives are passed counting from 0, so 'C' goes in as 2. The value that comes back is 5,
        // not the three drives set up here.
        ASSERT_EQ(dos::selectDisk(static_cast<std::uint8_t>(drive - 'A')), 5);
        if (!dirOfA.empty()) {
            ASSERT_EQ(dos::changeDirectory("A:\\" + dirOfA), dos::ok);
        }
    }
};

TEST_F(DosResolve, Table) {
    const ResolveCase cases[] = {
        // case, 8.3 cuts, separators
        {"A:\\README.TXT", 'A', "", 0, "a", LeafState::found, "a/Readme.txt"},
        {"a:\\readme.txt", 'C', "", 0, "a", LeafState::found, "a/Readme.txt"},
        {"A:/SERIES/OUTLINE.DOC", 'A', "", 0, "a/SERIES", LeafState::found, "a/SERIES/outline.doc"},
        // a long host name answers to its alias only, never to its 8.3 cut
        {"A:\\EDUCAT~1\\FILE.TXT", 'A', "", 0, "a/educational", LeafState::found,
         "a/educational/file.txt"},
        {"A:\\EDUCATIONAL\\FILE.TXT", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\EDUCATIO\\FILE.TXT", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\AMB\\LONGERNAME1", 'A', "", 0, "a/amb", LeafState::found, "a/amb/LONGERNA"},
        {"A:\\AMB\\LONGER~1", 'A', "", 0, "a/amb", LeafState::found, "a/amb/longername1"},
        {"A:\\AMB2\\LONGERNA", 'A', "", 0, "a/amb2", LeafState::missing, "a/amb2/LONGERNA"},
        {"A:\\AMB2\\LONGER~1", 'A', "", 0, "a/amb2", LeafState::found,
         "a/amb2/longername1"},  // name order
        {"A:\\AMB2\\LONGER~2", 'A', "", 0, "a/amb2", LeafState::found, "a/amb2/longername2"},
        // of two names that differ in case only, the first in name order keeps it
        {"A:\\CASE\\README.TXT", 'A', "", 0, "a/case", LeafState::found, "a/case/README.TXT"},
        {"A:\\CASE\\README~1.TXT", 'A', "", 0, "a/case", LeafState::found, "a/case/readme.txt"},
        {"A:\\newname.text", 'A', "", 0, "a", LeafState::missing, "a/NEWNAME.TEX"},
        // relative to the drive's own current directory
        {"OUTLINE.DOC", 'A', "SERIES", 0, "a/SERIES", LeafState::found, "a/SERIES/outline.doc"},
        {"A:OUTLINE.DOC", 'C', "SERIES", 0, "a/SERIES", LeafState::found, "a/SERIES/outline.doc"},
        {"..\\README.TXT", 'A', "SERIES", 0, "a", LeafState::found, "a/Readme.txt"},
        {".\\OUTLINE.DOC", 'A', "SERIES", 0, "a/SERIES", LeafState::found, "a/SERIES/outline.doc"},
        {"\\README.TXT", 'A', "SERIES", 0, "a", LeafState::found, "a/Readme.txt"},
        {"A:\\SERIES\\..\\README.TXT", 'A', "", 0, "a", LeafState::found, "a/Readme.txt"},
        // paths that name a directory
        {"A:", 'C', "SERIES", 0, "a/SERIES", LeafState::none, ""},
        {"A:\\", 'C', "SERIES", 0, "a", LeafState::none, ""},
        {"A:\\SERIES\\", 'A', "", 0, "a/SERIES", LeafState::none, ""},
        {"A:\\SERIES\\.", 'A', "", 0, "a/SERIES", LeafState::none, ""},
        {"A:\\SERIES\\..", 'A', "", 0, "a", LeafState::none, ""},
        // refused by DOS
        {"", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\..", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"..", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\SERIES\\..\\..\\README.TXT", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\BAD|NAME", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\BAD\"NAME", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\WILD*.DOC", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\TWO.DOTS.TXT", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\SERIES\\\\OUTLINE.DOC", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\NO:COLON", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"1:\\README.TXT", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\PLAIN\\X", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\SERIES\\OUTLINE.DOC\\", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\MISSING\\X", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"Q:\\X", 'A', "", dos::invalidDrive, "", LeafState::none, ""},
        {"B:\\X", 'A', "", dos::driveNotReady, "", LeafState::none, ""},
        // symbolic links: followed while they stay inside the drive, never out of it
        {"A:\\INLINK\\OUTLINE.DOC", 'A', "", 0, "a/SERIES", LeafState::found,
         "a/SERIES/outline.doc"},
        {"A:\\OUT\\SECRET.TXT", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\UP\\OUTSIDE\\SECRET.TXT", 'A', "", dos::pathNotFound, "", LeafState::none, ""},
        {"A:\\OUTFILE", 'A', "", 0, "a", LeafState::escaped, ""},
        {"A:\\DANGLING", 'A', "", 0, "a", LeafState::escaped, ""},
        // other drives
        {"C:\\GAMES", 'A', "", 0, "c", LeafState::found, "c/Games"},
        {"games", 'C', "", 0, "c", LeafState::found, "c/Games"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts over for each row, so no current directory is carried from one row into the next.
        startAt(c.currentDrive, c.currentDirOfA);
        dos::HostPath host;
        // With false, wildcards are refused in the last component too, hence pathNotFound for
        // "A:\WILD*.DOC".
        std::uint16_t code = dos::resolve(c.path, false, host);
        EXPECT_EQ(code, c.code);
        // A refused path has no host folder to look at, and the dir and leaf columns of such rows
        // are fillers.
        if (code != dos::ok || c.code != dos::ok) continue;
        // An unknown path becomes an empty string, which fails the comparison below instead of
        // reading an empty optional.
        const std::string dir = dostest::pathOfDescriptor(host.dir.fd()).value_or("");
        EXPECT_EQ(dir, (tree / c.hostDir).lexically_normal().string());
        EXPECT_EQ(host.leaf, c.leaf);
        if (c.leaf == LeafState::found) {
            // The target names the file after links are followed, so its folder is taken from the
            // target's own descriptor and not from host.dir.
            EXPECT_EQ(dostest::pathOfDescriptor(host.target.dir.fd()).value_or("") + "/" +
                          host.target.name,
                      (tree / c.leafPath).string());
        } else if (c.leaf == LeafState::missing) {
            // A missing leaf has no target; entry is the name in its DOS form, so "newname.text"
            // comes out as NEWNAME.TEX.
            EXPECT_EQ(dir + "/" + host.entry, (tree / c.leafPath).string());
        }
    }
}

// The limit is on the directories joined by backslashes, without drive, leading backslash or file
// name: 63 characters pass and 64 do not.
TEST_F(DosResolve, DirectoryPartLongerThanDosKeepsIsRefused) {
    std::string six;
    // Each pass adds 9 characters, 54 in all. With the 10 of "\ABCDEF.IJ" that makes 64, or 63
    // once the leading backslash is left out.
    for (int i = 0; i < 6; ++i) six += "\\DIRNAME" + std::to_string(i);
    const std::string longest = "A:" + six + "\\ABCDEF.IJ";   // 63 characters after "A:\\"
    const std::string tooLong = "A:" + six + "\\ABCDEFG.IJ";  // 64
    // One list of current directories for each drive letter, A: at index 0; empty lists stand for
    // the root.
    std::vector<std::vector<dos::names::EntryName>> dirs(26);
    dos::ParsedPath parsed;
    ASSERT_EQ(dos::parsePath({longest + "\\FILE", 0, dirs, false}, parsed), dos::ok);
    EXPECT_EQ(dos::joinDirs(parsed.dirs).size(), 63u);
    EXPECT_EQ(dos::parsePath({tooLong + "\\FILE", 0, dirs, false}, parsed), dos::pathNotFound);
    // A relative path counts from the drive's current directory: here the 63 characters.
    ASSERT_EQ(dos::parsePath({longest + "\\FILE", 0, dirs, false}, parsed), dos::ok);
    // The 63 characters become the current directory of A:. "SUB\FILE" would add "\SUB" and reach
    // 67, while a bare "FILE" adds no directory and still passes.
    dirs[0] = parsed.dirs;
    EXPECT_EQ(dos::parsePath({"SUB\\FILE", 0, dirs, false}, parsed), dos::pathNotFound);
    EXPECT_EQ(dos::parsePath({"FILE", 0, dirs, false}, parsed), dos::ok);
}

// A drive whose folder the table names through a link (a home folder under a linked /home):
// absolute links that name the folder so stay inside the drive; above it they still lead out.
TEST_F(DosResolve, AbsoluteLinksMayNameTheDriveAsTheTableDoes) {
    tree.link("linked-a", tree / "a");
    tree.link("a/byname", tree / "linked-a/SERIES");
    // Goes through the drive's own name and then up again: the parent of the folder behind
    // linked-a is the top of the tree, so this ends in "outside".
    tree.link("a/outbyname", tree / "linked-a/../outside");
    startDrives({{'A', tree / "linked-a"}});
    dos::HostPath host;
    ASSERT_EQ(dos::resolve("A:\\BYNAME\\OUTLINE.DOC", false, host), dos::ok);
    EXPECT_EQ(host.leaf, LeafState::found);
    // The descriptor reports the real folder, so the expected path goes through "a" and not
    // through linked-a.
    EXPECT_EQ(dostest::pathOfDescriptor(host.target.dir.fd()).value_or(""),
              (tree / "a/SERIES").string());
    EXPECT_EQ(dos::resolve("A:\\OUTBYNAME\\SECRET.TXT", false, host), dos::pathNotFound);
}

TEST_F(DosResolve, PatternsOnlyInTheLastComponentOfASearch) {
    startAt('A', "");
    dos::HostPath host;
    EXPECT_EQ(dos::resolve("A:\\SERIES\\*.DOC", true, host), dos::ok);
    EXPECT_EQ(host.leaf, LeafState::pattern);
    // The search flag is on and SER* would match SERIES, yet a wildcard before the last component
    // is refused.
    EXPECT_EQ(dos::resolve("A:\\SER*\\OUTLINE.DOC", true, host), dos::pathNotFound);
}

}  // namespace
