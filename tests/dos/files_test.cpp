// Files through handles: the copy the installer makes, and what DOS does around it.
#include <sys/stat.h>

#include <cerrno>
#include <numeric>
#include <vector>

#include "dos_fixture.h"

namespace {

using dostest::DosTest;
using dostest::slurp;

// Each test sets up host files under tree, makes DOS calls on drives that stand on those folders,
// and then checks both sides: the DOS result codes and counts, and the names, bytes and modes left
// on the host. Handles carry the state between calls, namely an access mode and a position that
// reads and writes move on. A new file gets its host name only at its close, so the checks on the
// host come after closeFile. The full-disk test swaps the host write and reserve calls for its
// own, so it needs no small disk.
std::vector<std::uint8_t> pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

class DosFiles : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        // A: and B: stand on one host folder, so a test can reach the same file under two drive
        // letters. C: has a folder of its own.
        startDrives({{'A', tree.dir("a")}, {'B', tree / "a"}, {'C', tree.dir("c")}});
    }
};

// 5000 bytes come in as 2048 + 2048 + 904, and a fourth read returns 0, which is how the end of
// the file shows.
TEST_F(DosFiles, CopiesIn2048ByteBlocks) {
    auto source = pattern(5000);
    tree.file("a/outline.doc", std::string(source.begin(), source.end()));
    dos::Handle in = 0, out = 0;
    ASSERT_EQ(dos::openFile("A:\\OUTLINE.DOC", 2, in), dos::ok);
    ASSERT_EQ(dos::createFile("C:\\OUTLINE.DOC", 0, out), dos::ok);
    EXPECT_EQ(in, 5);  // after the five predefined handles
    EXPECT_EQ(out, 6);
    std::vector<std::size_t> reads;
    std::array<std::uint8_t, 2048> block{};
    for (;;) {
        std::size_t r = 0, w = 0;
        ASSERT_EQ(dos::readFile(in, block, r), dos::ok);
        reads.push_back(r);
        // The write comes before the test for the end, so the last pass also writes zero bytes.
        // Such a write cuts the file at the position, here 5000, which is already its end, so
        // nothing is lost.
        ASSERT_EQ(dos::writeFile(out, std::span(block).first(r), w), dos::ok);
        if (r == 0) break;
        EXPECT_EQ(w, r);
    }
    EXPECT_EQ(reads, (std::vector<std::size_t>{2048, 2048, 904, 0}));
    EXPECT_EQ(dos::closeFile(in), dos::ok);
    EXPECT_EQ(dos::closeFile(out), dos::ok);
    EXPECT_EQ(slurp(tree / "c/OUTLINE.DOC"), std::string(source.begin(), source.end()));
}

TEST_F(DosFiles, CreateReplacesAnExistingFileFoundWithoutCase) {
    tree.file("c/Changes.doc", "old contents");
    dos::Handle h = 0;
    ASSERT_EQ(dos::createFile("C:\\CHANGES.DOC", 0, h), dos::ok);
    EXPECT_EQ(dos::closeFile(h), dos::ok);
    // Nothing was written through the handle, so the empty content comes from the create alone.
    // The host spelling is kept.
    EXPECT_EQ(slurp(tree / "c/Changes.doc"), "");
    EXPECT_FALSE(
        dostest::fs::exists(tree / "c/CHANGES.DOC"));  // the same host file, not a second one
}

TEST_F(DosFiles, NewFilesTakeTheirCutUpperCaseName) {
    dos::Handle h = 0;
    // The extension is cut to three characters and the lower case raised: signup.document becomes
    // SIGNUP.DOC.
    ASSERT_EQ(dos::createFile("c:\\signup.document", 0, h), dos::ok);
    EXPECT_FALSE(dostest::fs::exists(tree / "c/SIGNUP.DOC"));  // named when it is closed
    ASSERT_EQ(dos::closeFile(h), dos::ok);
    EXPECT_TRUE(dostest::fs::exists(tree / "c/SIGNUP.DOC"));
}

TEST_F(DosFiles, ProgramsAreMadeExecutable) {
    const std::pair<const char*, bool> names[] = {{"TALVEN.EXE", true},
                                                  {"TOOL.COM", true},
                                                  {"GO.BAT", true},
                                                  {"TERMS.DOC", false},
                                                  {"README", false}};
    for (const auto& [name, executable] : names) {
        dos::Handle h = 0;
        ASSERT_EQ(dos::createFile(std::string("C:\\") + name, 0, h), dos::ok) << name;
        ASSERT_EQ(dos::closeFile(h), dos::ok);
        struct stat st {};
        ASSERT_EQ(::stat((tree / "c" / name).c_str(), &st), 0);
        EXPECT_EQ((st.st_mode & S_IXUSR) != 0, executable) << name;
    }
    // Replacing a plain file under a program's name makes it executable too.
    tree.file("c/KESTRI.EXE", "old", dostest::fs::perms(0644));
    dos::Handle h = 0;
    ASSERT_EQ(dos::createFile("C:\\KESTRI.EXE", 0, h), dos::ok);
    ASSERT_EQ(dos::closeFile(h), dos::ok);
    struct stat st {};
    ASSERT_EQ(::stat((tree / "c/KESTRI.EXE").c_str(), &st), 0);
    // The old mode 0644 gains the execute bits 0111, which gives 0755.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(DosFiles, ReadOnlyAttributeAtCreateKeepsTheHandleWritable) {
    dos::Handle h = 0;
    // The attribute binds later opens, not the handle that this create returns; otherwise a copy
    // of a read-only file could not be filled.
    ASSERT_EQ(dos::createFile("C:\\FROZEN.TXT", dos::attrReadOnly, h), dos::ok);
    std::array<std::uint8_t, 3> bytes{'a', 'b', 'c'};
    std::size_t w = 0;
    EXPECT_EQ(dos::writeFile(h, bytes, w), dos::ok);
    EXPECT_EQ(w, 3u);
    ASSERT_EQ(dos::closeFile(h), dos::ok);
    // The same file now refuses access mode 2, reading and writing.
    EXPECT_EQ(dos::openFile("C:\\FROZEN.TXT", 2, h), dos::accessDenied);
    dos::FindData found;
    ASSERT_EQ(dos::findFirst("C:\\FROZEN.TXT", 0x3F, found), dos::ok);
    // The archive bit is there although the create passed only the read-only one.
    EXPECT_EQ(found.attr, dos::attrReadOnly | dos::attrArchive);
}

TEST_F(DosFiles, CopyOntoItselfNeverTruncatesTheSource) {
    tree.file("a/first.exe", "program bytes");
    dos::Handle in = 0, out = 0;
    ASSERT_EQ(dos::openFile("A:\\FIRST.EXE", 2, in), dos::ok);
    // B: is the same disk; the name differs in case and spelling only.
    EXPECT_EQ(dos::createFile("b:\\first.exe", 0, out), dos::accessDenied);
    // The result code alone would not show whether the file had been emptied before the refusal,
    // so the bytes are checked too.
    EXPECT_EQ(slurp(tree / "a/first.exe"), "program bytes");
    ASSERT_EQ(dos::closeFile(in), dos::ok);
    EXPECT_EQ(dos::createFile("B:\\FIRST.EXE", 0, out), dos::ok);  // closed: it may be replaced
    ASSERT_EQ(dos::closeFile(out), dos::ok);
    EXPECT_EQ(slurp(tree / "a/first.exe"), "");
}

TEST_F(DosFiles, AWriteOfNoBytesCutsTheFileAtThePosition) {
    tree.file("c/log.txt", "0123456789");
    dos::Handle h = 0;
    ASSERT_EQ(dos::openFile("C:\\LOG.TXT", 2, h), dos::ok);
    std::array<std::uint8_t, 4> four{};
    std::size_t n = 0;
    // This read moves the position to 4, and that is where the empty write cuts: "0123" stays and
    // "456789" goes.
    ASSERT_EQ(dos::readFile(h, four, n), dos::ok);
    ASSERT_EQ(dos::writeFile(h, std::span<const std::uint8_t>{}, n), dos::ok);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(dos::closeFile(h), dos::ok);
    EXPECT_EQ(slurp(tree / "c/log.txt"), "0123");
}

// What one handle reads ahead is never older than what another handle wrote meanwhile: the
// reader sees the file as it is at each read, as with one host read per DOS read.
TEST_F(DosFiles, AReadAfterAnotherHandlesWriteSeesIt) {
    tree.file("c/log.txt", "0123456789");
    dos::Handle reader = 0, writer = 0;
    ASSERT_EQ(dos::openFile("C:\\LOG.TXT", 0, reader), dos::ok);
    // Each handle has its own position: the writer starts at 0 while the reader moves on by its
    // own reads.
    ASSERT_EQ(dos::openFile("C:\\LOG.TXT", 1, writer), dos::ok);
    std::array<std::uint8_t, 4> four{};
    std::size_t n = 0;
    ASSERT_EQ(dos::readFile(reader, four, n), dos::ok);
    EXPECT_EQ(std::string(four.begin(), four.end()), "0123");
    const std::string written = "abcdefgh";
    ASSERT_EQ(
        dos::writeFile(
            writer,
            std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()), n),
        dos::ok);
    // The file is now "abcdefgh89" and the reader stands at 4, so it must get "efgh"; "4567" would
    // be bytes read ahead before the write.
    ASSERT_EQ(dos::readFile(reader, four, n), dos::ok);
    EXPECT_EQ(std::string(four.begin(), four.begin() + long(n)), "efgh");
    ASSERT_EQ(dos::readFile(reader, four, n), dos::ok);
    // Only two bytes are left, so n is 2 and the rest of the buffer still holds the previous read.
    EXPECT_EQ(std::string(four.begin(), four.begin() + long(n)), "89");
    EXPECT_EQ(dos::closeFile(writer), dos::ok);
    EXPECT_EQ(dos::closeFile(reader), dos::ok);
}

// The disk has room for 3000 bytes: the second 2048-byte write is told at once that 952 fit,
// whether the services write behind (the space reserved ahead, as far as it goes) or the
// filesystem reserves nothing and every write goes straight to it.
TEST_F(DosFiles, AFullDiskGivesAShortCountAtTheWriteThatDoesNotFit) {
    for (const bool reserves : {true, false}) {
        SCOPED_TRACE(reserves ? "space reserved ahead" : "no reservations");
        // The count starts afresh for each pass and is shared by reference with the write below,
        // so successive writes use up the same 3000 bytes.
        std::size_t room = 3000;
        dos::state().host.write = [&room](int fd, const void* data, std::size_t size) -> ssize_t {
            if (room == 0) {
                errno = ENOSPC;
                return -1;
            }
            // A write that fits in part returns a short count, as on a real disk; ENOSPC comes
            // only once nothing is left.
            std::size_t n = std::min(size, room);
            room -= n;
            return ::write(fd, data, n);
        };
        // With reservations, 0 to 2048 fits but 2048 to 4096 ends past 3000 and fails with ENOSPC.
        // Without them every call fails with EOPNOTSUPP.
        dos::state().host.reserve = [reserves](int, off_t at, off_t length) {
            errno = reserves ? ENOSPC : EOPNOTSUPP;
            return reserves && at + length <= 3000 ? 0 : -1;
        };
        dos::Handle h = 0;
        ASSERT_EQ(dos::createFile("C:\\BIG.DAT", 0, h), dos::ok);
        auto block = pattern(2048);
        std::size_t w = 0;
        ASSERT_EQ(dos::writeFile(h, block, w), dos::ok);
        EXPECT_EQ(w, 2048u);
        ASSERT_EQ(dos::writeFile(h, block, w), dos::ok);
        // 3000 - 2048 = 952. The result is still ok: a full disk shows in the count, not in an
        // error code.
        EXPECT_EQ(w, 952u);  // what was left
        ASSERT_EQ(dos::writeFile(h, block, w), dos::ok);
        EXPECT_EQ(w, 0u);
        // Cut short, it does not take even a free name.
        ASSERT_EQ(dos::closeFile(h), dos::ok);
        EXPECT_FALSE(dostest::fs::exists(tree / "c/BIG.DAT"));
    }
}

TEST_F(DosFiles, HandlesAreReusedAndReleasedAtStart) {
    tree.file("a/x.txt", "x");
    dos::Handle first = 0, second = 0;
    ASSERT_EQ(dos::openFile("A:\\X.TXT", 0, first), dos::ok);
    ASSERT_EQ(dos::openFile("A:\\X.TXT", 0, second), dos::ok);
    EXPECT_NE(first, second);
    ASSERT_EQ(dos::closeFile(first), dos::ok);
    dos::Handle again = 0;
    ASSERT_EQ(dos::openFile("A:\\X.TXT", 0, again), dos::ok);
    // The number freed by the close is given out again, while second keeps its own.
    EXPECT_EQ(again, first);
    // Starting again drops the handles still open, so the number in second no longer names a file.
    startDrives({{'A', tree / "a"}});
    std::array<std::uint8_t, 1> b{};
    std::size_t n = 0;
    EXPECT_EQ(dos::readFile(second, b, n), dos::invalidHandle);
}

}  // namespace
