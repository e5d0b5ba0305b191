// Host situations and the DOS code each one gives.
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <functional>

#include "dos_fixture.h"

namespace {

using dostest::DosTest;
using dostest::fs::path;

// Returned when a step before the tested call fails, so that this step's own code cannot pass for
// the result. Without it, a failed open in transferCode could give accessDenied, the very code
// that the rows for writing to a read handle and reading from a write handle expect.
constexpr std::uint16_t firstStepFailed = 0xFFFF;

// A handle that opens is not closed here. openOneTooMany relies on that to use up the handles, and
// the next start of the services has to clear them.
std::uint16_t openCode(const char* name, std::uint8_t access) {
    dos::Handle h = 0;
    return dos::openFile(name, access, h);
}

std::uint16_t createCode(const char* name) {
    dos::Handle h = 0;
    return dos::createFile(name, 0, h);
}

std::uint16_t findCode(const char* name) {
    dos::FindData found;
    return dos::findFirst(name, 0x3F, found);
}

// Opens `name` with `access`, then writes three bytes or reads them.
std::uint16_t transferCode(const char* name, std::uint8_t access, bool write) {
    // Only the DOS code is returned; the transferred count is dropped, so the rows using this do
    // not check how many bytes moved.
    dos::Handle h = 0;
    if (dos::openFile(name, access, h) != dos::ok) return firstStepFailed;
    std::array<std::uint8_t, 3> bytes{1, 2, 3};
    std::size_t count = 0;
    return write ? dos::writeFile(h, bytes, count) : dos::readFile(h, bytes, count);
}

// The first handle is still open when createCode runs, and that is the condition under test. The
// two names may be spelled differently and still mean one host file.
std::uint16_t createWhileOpen(const char* openName, const char* createName) {
    dos::Handle h = 0;
    if (dos::openFile(openName, 0, h) != dos::ok) return firstStepFailed;
    return createCode(createName);
}

// Opens the predefined handles' 15 companions, then one more.
std::uint16_t openOneTooMany(const char* name, bool create) {
    for (int i = 0; i < 15; ++i)
        if (openCode(name, 0) != dos::ok) return firstStepFailed;
    // The name to create is a new one on purpose. Creating README.TXT here would meet the rule
    // against creating a file that is open and give accessDenied, hiding whether the full handle
    // table was noticed.
    return create ? createCode("A:\\NEW.TXT") : openCode(name, 0);
}

// One table row. arrange fills the host folder behind drive A after the drives have started, act
// then makes the DOS call, and its result is compared with code.
struct Situation {
    const char* what;
    std::function<void(const path& a)> arrange;
    std::function<std::uint16_t()> act;
    std::uint16_t code;
};

class DosErrors : public DosTest {
protected:
    // Marks the folder `ro` of drive A as a read-only filesystem.
    void readOnlyMedium(const path& a) {
        // Held by value in the lambda below, which is called long after this function has
        // returned.
        std::string prefix = (a / "ro").string();
        // The real call fills in the figures first, then the read-only flag is added for
        // descriptors whose path begins with the prefix. A descriptor whose path cannot be read
        // counts as an empty string, which never matches. The host folder itself stays writable,
        // so a refusal has to come from the services looking at this flag.
        state().host.statvfs = [prefix](int fd, struct statvfs* out) {
            int rc = ::fstatvfs(fd, out);
            if (rc == 0 && dostest::pathOfDescriptor(fd).value_or("").starts_with(prefix))
                out->f_flag |= ST_RDONLY;
            return rc;
        };
    }
    static dos::State& state() { return dos::state(); }
};

TEST_F(DosErrors, Table) {
    auto none = [](const path&) {};
    auto readme = [](const path& a) { std::ofstream(a / "README.TXT") << "text"; };
    // The text is written before the mode changes, since an ordinary user could not open a 0444
    // file for writing afterwards.
    auto readOnlyFile = [](const path& a) {
        std::ofstream(a / "LOCKED.TXT") << "keep";
        dostest::fs::permissions(a / "LOCKED.TXT", dostest::fs::perms(0444));
    };
    auto subdir = [](const path& a) { dostest::fs::create_directory(a / "SUB"); };
    // The folder and its document are made through the host directly, as the DOS calls are meant
    // to refuse such changes once the medium counts as read-only.
    auto onRo = [this](const path& a) {
        dostest::fs::create_directory(a / "ro");
        std::ofstream(a / "ro" / "SOURCE.DOC") << "on the disk";
        readOnlyMedium(a);
    };
    // Opening a pipe for reading alone or writing alone can block until another process opens the
    // other end, so a service that simply opened it could hang the test instead of failing it.
    auto pipe = [](const path& a) { ::mkfifo((a / "PIPE").c_str(), 0644); };
    // The target sits beside the row folders, outside the folder that A: and D: share, so
    // following the link would leave the drive. The link itself is new in each row because the
    // row's folder is.
    auto linkOut = [this](const path& a) {
        tree.file("elsewhere/secret.txt", "secret");
        dostest::fs::create_symlink(tree / "elsewhere/secret.txt", a / "LINK.TXT");
    };

    // The access byte holds the access code in its low bits and the sharing mode in bits 4 to 6.
    // So 0x70 is sharing mode 7 with access 0, refused for its sharing mode alone, and 0x42 is
    // sharing mode 4 with access 2, which is accepted. On the read-only medium, opening with
    // access 2 succeeds and only the write itself reports writeProtected.
    const Situation table[] = {
        {"missing file", none, [] { return openCode("A:\\NOFILE.TXT", 0); }, dos::fileNotFound},
        {"missing folder", none, [] { return openCode("A:\\NODIR\\X.TXT", 0); }, dos::pathNotFound},
        {"create in a missing folder", none, [] { return createCode("A:\\NODIR\\X.TXT"); },
         dos::pathNotFound},
        {"file where a folder is expected", readme, [] { return openCode("A:\\README.TXT\\X", 0); },
         dos::pathNotFound},
        {"read-only file opened to write", readOnlyFile,
         [] { return openCode("A:\\LOCKED.TXT", 1); }, dos::accessDenied},
        {"read-only file opened to read and write", readOnlyFile,
         [] { return openCode("A:\\LOCKED.TXT", 2); }, dos::accessDenied},
        {"read-only file opened to read", readOnlyFile,
         [] { return openCode("A:\\LOCKED.TXT", 0); }, dos::ok},
        {"read-only file created again", readOnlyFile, [] { return createCode("A:\\LOCKED.TXT"); },
         dos::accessDenied},
        {"directory opened", subdir, [] { return openCode("A:\\SUB", 0); }, dos::accessDenied},
        {"directory created as a file", subdir, [] { return createCode("A:\\SUB"); },
         dos::accessDenied},
        {"the root created as a file", none, [] { return createCode("A:\\"); }, dos::accessDenied},
        {"access code 3", readme, [] { return openCode("A:\\README.TXT", 3); },
         dos::invalidAccessCode},
        {"sharing mode 7", readme, [] { return openCode("A:\\README.TXT", 0x70); },
         dos::invalidAccessCode},
        {"sharing mode 4 (deny none)", readme, [] { return openCode("A:\\README.TXT", 0x42); },
         dos::ok},
        {"too many open files", readme, [] { return openOneTooMany("A:\\README.TXT", false); },
         dos::tooManyOpenFiles},
        {"create with every handle taken", readme,
         [] { return openOneTooMany("A:\\README.TXT", true); }, dos::tooManyOpenFiles},
        {"create of a file that is open", readme,
         [] { return createWhileOpen("A:\\README.TXT", "A:\\README.TXT"); }, dos::accessDenied},
        {"create of an open file under another drive and case", readme,
         [] { return createWhileOpen("A:\\README.TXT", "d:\\readme.txt"); }, dos::accessDenied},
        {"existing directory made again", subdir, [] { return dos::makeDirectory("A:\\SUB"); },
         dos::accessDenied},
        {"the root made", none, [] { return dos::makeDirectory("A:\\"); }, dos::accessDenied},
        {"directory named like a file", readme, [] { return dos::makeDirectory("A:\\README.TXT"); },
         dos::accessDenied},
        {"directory under a missing folder", none,
         [] { return dos::makeDirectory("A:\\NEW1\\NEW2"); }, dos::pathNotFound},
        {"change to a file", readme, [] { return dos::changeDirectory("A:\\README.TXT"); },
         dos::pathNotFound},
        {"change to a missing folder", none, [] { return dos::changeDirectory("A:\\NODIR"); },
         dos::pathNotFound},
        {"search without a match", readme, [] { return findCode("A:\\*.EXE"); }, dos::noMoreFiles},
        {"search in a missing folder", none, [] { return findCode("A:\\NODIR\\*.*"); },
         dos::pathNotFound},
        {"invalid drive: open", none, [] { return openCode("Q:\\X", 0); }, dos::invalidDrive},
        {"invalid drive: create", none, [] { return createCode("Q:\\X"); }, dos::invalidDrive},
        {"invalid drive: make directory", none, [] { return dos::makeDirectory("Q:\\X"); },
         dos::invalidDrive},
        {"invalid drive: change directory", none, [] { return dos::changeDirectory("Q:\\"); },
         dos::invalidDrive},
        {"invalid drive: search", none, [] { return findCode("Q:\\X"); }, dos::invalidDrive},
        {"drive not ready: open", none, [] { return openCode("B:\\X", 0); }, dos::driveNotReady},
        {"drive not ready: create", none, [] { return createCode("B:\\X"); }, dos::driveNotReady},
        {"drive not ready: make directory", none, [] { return dos::makeDirectory("B:\\X"); },
         dos::driveNotReady},
        {"drive not ready: change directory", none, [] { return dos::changeDirectory("B:\\"); },
         dos::driveNotReady},
        {"drive not ready: search", none, [] { return findCode("B:\\X"); }, dos::driveNotReady},
        {"read-only medium: open to read and write", onRo,
         [] { return openCode("A:\\RO\\SOURCE.DOC", 2); }, dos::ok},
        {"read-only medium: read", onRo,
         [] { return transferCode("A:\\RO\\SOURCE.DOC", 2, false); }, dos::ok},
        {"read-only medium: write", onRo,
         [] { return transferCode("A:\\RO\\SOURCE.DOC", 2, true); }, dos::writeProtected},
        {"read-only medium: create", onRo, [] { return createCode("A:\\RO\\NEW.DOC"); },
         dos::writeProtected},
        {"read-only medium: create over a file", onRo,
         [] { return createCode("A:\\RO\\SOURCE.DOC"); }, dos::writeProtected},
        {"read-only medium: make directory", onRo, [] { return dos::makeDirectory("A:\\RO\\NEW"); },
         dos::writeProtected},
        {"write on a handle opened to read", readme,
         [] { return transferCode("A:\\README.TXT", 0, true); }, dos::accessDenied},
        {"read on a handle opened to write", readme,
         [] { return transferCode("A:\\README.TXT", 1, false); }, dos::accessDenied},
        {"a host pipe opened (never waits)", pipe, [] { return openCode("A:\\PIPE", 2); },
         dos::accessDenied},
        {"a host pipe created again", pipe, [] { return createCode("A:\\PIPE"); },
         dos::accessDenied},
        {"a host pipe searched", pipe, [] { return findCode("A:\\*.*"); }, dos::noMoreFiles},
        {"symbolic link out of the drive: open", linkOut,
         [] { return openCode("A:\\LINK.TXT", 0); }, dos::fileNotFound},
        {"symbolic link out of the drive: create", linkOut,
         [] { return createCode("A:\\LINK.TXT"); }, dos::accessDenied},
        {"symbolic link out of the drive: search", linkOut, [] { return findCode("A:\\LINK.TXT"); },
         dos::noMoreFiles},
    };
    int row = 0;
    for (const auto& s : table) {
        SCOPED_TRACE(s.what);
        // A folder per row, row1, row2 and so on, keeps the files of one situation out of the
        // next; they all go when the fixture's tree is removed.
        path a = tree.dir("row" + std::to_string(++row));
        // Drops the statvfs replacement that an earlier read-only row left behind.
        state().host = dos::realHostSeams();
        // B: points at a folder that does not exist and gives driveNotReady, while Q: is absent
        // from the list and gives invalidDrive. D: shares A:'s folder so that one file can be
        // reached under two drive letters. Restarting also has to free the handles of the row
        // before: the rows that open 15 files follow each other and would otherwise fail at their
        // first open.
        startDrives({{'A', a}, {'B', tree / "missing"}, {'D', a}});
        s.arrange(a);
        EXPECT_EQ(s.act(), s.code);
    }
}

TEST_F(DosErrors, BadHandles) {
    tree.file("README.TXT", "text");
    startDrives({{'A', tree.root()}});
    std::array<std::uint8_t, 4> buffer{};
    // Starts at a value no read into four bytes could give, so the check for 0 below shows that
    // the failed read reset it.
    std::size_t count = 99;
    EXPECT_EQ(dos::readFile(42, buffer, count), dos::invalidHandle);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(dos::writeFile(1, buffer, count), dos::invalidHandle);  // the devices are not served
    EXPECT_EQ(dos::closeFile(0), dos::invalidHandle);
    dos::Handle h = 0;
    ASSERT_EQ(dos::openFile("A:\\README.TXT", 0, h), dos::ok);
    EXPECT_EQ(dos::closeFile(h), dos::ok);
    // Nothing was opened in between, so the number cannot have been given to another file, and
    // both the second close and the read must find it invalid.
    EXPECT_EQ(dos::closeFile(h), dos::invalidHandle);
    EXPECT_EQ(dos::readFile(h, buffer, count), dos::invalidHandle);
}

// Checks the translation by itself, without having to provoke each host error. The second argument
// tells what was being looked for, and in these rows it matters for ENOENT alone: a missing file
// gives fileNotFound, a missing folder pathNotFound. ENOTDIR is pathNotFound either way, because a
// part of the path before the last was no folder.
TEST_F(DosErrors, HostErrnoMapping) {
    struct Row {
        int error;
        std::uint16_t asFile, asPath;
    };
    const Row rows[] = {
        {ENOENT, dos::fileNotFound, dos::pathNotFound},
        {ENOTDIR, dos::pathNotFound, dos::pathNotFound},
        {EMFILE, dos::tooManyOpenFiles, dos::tooManyOpenFiles},
        {ENFILE, dos::tooManyOpenFiles, dos::tooManyOpenFiles},
        {EACCES, dos::accessDenied, dos::accessDenied},
        {EEXIST, dos::accessDenied, dos::accessDenied},
        {EBADF, dos::invalidHandle, dos::invalidHandle},
        {EROFS, dos::writeProtected, dos::writeProtected},
        {EIO, dos::driveNotReady, dos::driveNotReady},
        {ENOMEDIUM, dos::driveNotReady, dos::driveNotReady},
        {EXDEV, dos::accessDenied, dos::accessDenied},  // anything unforeseen is a refusal
    };
    for (const auto& r : rows) {
        EXPECT_EQ(dos::fromErrno(r.error, dos::Missing::file), r.asFile) << r.error;
        EXPECT_EQ(dos::fromErrno(r.error, dos::Missing::path), r.asPath) << r.error;
    }
}

// A failing medium: where the filesystem reserves nothing, the write that met it says so; a
// write behind says so at the close, and the file the name held stays.
TEST_F(DosErrors, HostWriteFailureIsNotReady) {
    tree.file("OUT.TXT", "the old file");
    startDrives({{'A', tree.root()}});
    // The first pass makes reserve fail, so the write must reach the host at once and returns
    // driveNotReady with a count of 0; the close then has nothing left to report. The second pass
    // keeps the real reserve, so all 8 bytes are accepted and the error first shows at the close.
    // That pass needs a temporary folder on a filesystem that grants reservations.
    for (const bool reserves : {false, true}) {
        SCOPED_TRACE(reserves ? "written behind" : "no reservations");
        // Needed for the second pass, which would otherwise inherit the failing reserve and write
        // of the first.
        dos::state().host = dos::realHostSeams();
        if (!reserves)
            dos::state().host.reserve = [](int, off_t, off_t) {
                // The replacements follow the system call convention, -1 with the reason in errno,
                // since the DOS code is derived from errno.
                errno = EOPNOTSUPP;
                return -1;
            };
        dos::Handle h = 0;
        ASSERT_EQ(dos::createFile("A:\\OUT.TXT", 0, h), dos::ok);
        // Installed only after the create has succeeded, so that the failure falls on the data and
        // not on making the file.
        dos::state().host.write = [](int, const void*, std::size_t) -> ssize_t {
            errno = EIO;
            return -1;
        };
        std::array<std::uint8_t, 8> bytes{};
        std::size_t count = 0;
        EXPECT_EQ(dos::writeFile(h, bytes, count), reserves ? dos::ok : dos::driveNotReady);
        EXPECT_EQ(count, reserves ? 8u : 0u);
        EXPECT_EQ(dos::closeFile(h), reserves ? dos::driveNotReady : dos::ok);
        // Holds although createFile succeeded on this name: the old content may not be given up
        // before the new data is safely written. The second pass also starts from this same file.
        EXPECT_EQ(dostest::slurp(tree / "OUT.TXT"), "the old file");
    }
}

}  // namespace
