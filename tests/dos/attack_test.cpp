// The services against a hostile or unlucky disk: folders swapped for links while a copy
// runs, links planted at destination names, files of other users, FIFOs swapped in, a
// program stopped half-way through a file.
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <vector>

#include "dos_fixture.h"
#include "platform/files/files.h"
#include "swapper.h"

namespace {

using dostest::DosTest;
namespace fs = dostest::fs;
using dostest::slurp;
using testsupport::Swapper;

std::string bytes(std::size_t n, char seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 31 % 251);
    return s;
}

// Every file below `folder` and its contents.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        all[e.path().lexically_relative(folder).string()] = e.is_symlink()        ? "link"
                                                            : e.is_regular_file() ? slurp(e.path())
                                                                                  : "folder";
    return all;
}

// Copies `from` to `to` as the installer does: open, create, 2048-byte blocks, close both.
std::uint16_t copy(const std::string& from, const std::string& to) {
    dos::Handle in = 0, out = 0;
    if (auto rc = dos::openFile(from, 2, in); rc != dos::ok) return rc;
    auto rc = dos::createFile(to, 0, out);
    std::array<std::uint8_t, 2048> block{};
    while (rc == dos::ok) {
        std::size_t r = 0, w = 0;
        if ((rc = dos::readFile(in, block, r)) != dos::ok || r == 0) break;
        rc = dos::writeFile(out, std::span(block).first(r), w);
    }
    if (out != 0) {
        const std::uint16_t closed = dos::closeFile(out);
        if (rc == dos::ok) rc = closed;
    }
    dos::closeFile(in);
    return rc;
}

class DosAttack : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        tree.file("outside/keep.txt", "outside, untouched");
        outsideBefore = contents(tree / "outside");
    }
    std::map<std::string, std::string> outsideBefore;
};

// A process that can write in C: swaps a folder with a link to a folder outside the drives,
// over and over, while the copy runs: the destination folder, or the drive's own folder.
// Whatever the copy manages, nothing outside changes.
TEST_F(DosAttack, AFolderSwappedForALinkDuringTheCopyNeverLeadsOutside) {
    const std::vector<std::string> files = {"OUTLINE.DOC", "CHANGES.DOC", "TERMS.DOC",
                                            "TALVEN.EXE"};
    for (std::size_t i = 0; i < files.size(); ++i)
        tree.file("a/" + files[i], bytes(400 * 1024, char('a' + i)));
    tree.link("swap", tree / "outside");
    tree.dir("outside/LUMENTA");  // where a copy led outside would land
    outsideBefore = contents(tree / "outside");
    struct Row {
        const char* what;
        const char* swapped;  // with the link "swap"
    };
    for (const Row& r :
         {Row{"the destination folder", "c/LUMENTA"}, Row{"the drive's own folder", "c"}}) {
        SCOPED_TRACE(r.what);
        tree.dir("c/LUMENTA");
        startDrives({{'A', tree / "a"}, {'C', tree / "c"}});
        // Left alone, the copy works here: what the attack stops, it stops.
        ASSERT_EQ(copy("A:\\OUTLINE.DOC", "C:\\LUMENTA\\OUTLINE.DOC"), dos::ok);
        int copied = 0;
        {
            const Swapper attacker(tree / r.swapped, tree / "swap");
            for (int round = 0; round < 12; ++round)
                for (const auto& f : files)
                    copied += copy("A:\\" + f, "C:\\LUMENTA\\" + f) == dos::ok;
        }
        // The swap back where it started, for the next row.
        if (fs::is_symlink(tree / r.swapped)) {
            ASSERT_EQ(::renameat2(AT_FDCWD, (tree / r.swapped).c_str(), AT_FDCWD,
                                  (tree / "swap").c_str(), RENAME_EXCHANGE),
                      0);
        }
        EXPECT_EQ(contents(tree / "outside"), outsideBefore);
        // What did arrive is whole.
        for (const auto& [name, data] : contents(tree / "c/LUMENTA"))
            EXPECT_EQ(data, slurp(tree / "a" / name)) << name;
        RecordProperty(std::string("copies, ") + r.what, copied);
        fs::remove_all(tree / "c");
    }
}

// A user's own long-named files in the destination folder: they show under aliases of their
// own, and the names the copy writes are new files beside them.
TEST_F(DosAttack, LongNamedFilesOfTheUserAreNeverTheNamesTheCopyWrites) {
    for (const char* f : {"FIRST.DOC", "TERMS.DOC", "OUTLINE.DOC"})
        tree.file(std::string("a/") + f, f);
    tree.file("c/first.docx", "thesis");
    tree.file("c/Terms.docx", "my terms");
    tree.file("c/outline.doc_backup", "my outline");
    startDrives({{'A', tree / "a"}, {'C', tree / "c"}});
    for (const char* f : {"FIRST.DOC", "TERMS.DOC", "OUTLINE.DOC"})
        EXPECT_EQ(copy(std::string("A:\\") + f, std::string("C:\\") + f), dos::ok) << f;
    EXPECT_EQ(contents(tree / "c"),
              (std::map<std::string, std::string>{{"FIRST.DOC", "FIRST.DOC"},
                                                  {"OUTLINE.DOC", "OUTLINE.DOC"},
                                                  {"TERMS.DOC", "TERMS.DOC"},
                                                  {"Terms.docx", "my terms"},
                                                  {"first.docx", "thesis"},
                                                  {"outline.doc_backup", "my outline"}}));
    // Find-first shows both of each pair under their DOS names, each leading to its own file.
    const struct {
        const char* dosName;
        std::uint32_t size;
    } shown[] = {{"FIRST.DOC", 9},
                 {"FIRST~1.DOC", 6},
                 {"TERMS~1.DOC", 8},
                 {"OUTLIN~1.DOC", 10},
                 {"OUTLINE.DOC", 11}};
    for (const auto& r : shown) {
        dos::FindData found;
        ASSERT_EQ(dos::findFirst(std::string("C:\\") + r.dosName, 0, found), dos::ok) << r.dosName;
        EXPECT_EQ(found.name, r.dosName);
        EXPECT_EQ(found.size, r.size) << r.dosName;
    }
    dos::FindData found;
    ASSERT_EQ(dos::findFirst("C:\\F*.*", 0, found), dos::ok);
    EXPECT_EQ(found.name, "FIRST.DOC");
    // Making a directory goes by the same names: "PROJECTS" is new beside "projects2024".
    tree.file("c/projects2024/plan.txt", "my plan");
    EXPECT_EQ(dos::makeDirectory("C:\\PROJECTS"), dos::ok);
    EXPECT_TRUE(fs::is_directory(tree / "c/PROJECTS"));
    EXPECT_EQ(dos::makeDirectory("C:\\PROJEC~1"), dos::accessDenied);  // that one is the user's
    EXPECT_EQ(slurp(tree / "c/projects2024/plan.txt"), "my plan");
}

// Links planted at the destination names: a hard link to another source, a symbolic link to
// another source on the same drive, a hard link to a file outside every drive. The copy
// replaces the names; the files they led to keep their contents.
TEST_F(DosAttack, LinksPlantedAtDestinationNamesAreReplacedNotWrittenThrough) {
    // The disk lies on drive C: itself, so that a link to it stays inside the drive.
    tree.file("c/DISK/OUTLINE.DOC", "the outline");
    tree.file("c/DISK/CHANGES.DOC", "the changes");
    tree.file("c/DISK/TERMS.DOC", "the terms");
    tree.file("c/DISK/SIGNUP.DOC", "the signup form");
    tree.dir("c/LUMENTA");
    fs::create_hard_link(tree / "c/DISK/CHANGES.DOC", tree / "c/LUMENTA/OUTLINE.DOC");
    tree.link("c/LUMENTA/TERMS.DOC", tree / "c/DISK/SIGNUP.DOC");
    fs::create_hard_link(tree / "outside/keep.txt", tree / "c/LUMENTA/CHANGES.DOC");
    startDrives({{'A', tree / "c/DISK"}, {'C', tree / "c"}});

    for (const char* f : {"OUTLINE.DOC", "TERMS.DOC", "CHANGES.DOC", "SIGNUP.DOC"})
        EXPECT_EQ(copy(std::string("A:\\") + f, std::string("C:\\LUMENTA\\") + f), dos::ok) << f;
    EXPECT_EQ(slurp(tree / "c/DISK/CHANGES.DOC"), "the changes");
    EXPECT_EQ(slurp(tree / "c/DISK/SIGNUP.DOC"), "the signup form");
    EXPECT_EQ(contents(tree / "outside"), outsideBefore);
    for (const char* f : {"OUTLINE.DOC", "TERMS.DOC", "CHANGES.DOC", "SIGNUP.DOC"}) {
        EXPECT_FALSE(fs::is_symlink(tree / "c/LUMENTA" / f)) << f;
        EXPECT_EQ(slurp(tree / "c/LUMENTA" / f), slurp(tree / "c/DISK" / f)) << f;
    }
}

// Filesystems without nameless files (FAT, some network shares) are made to look so: create
// then writes under a hidden name, which DOS listings never show.
void withoutNamelessFiles() {
    dos::state().host.openNameless = [](int, mode_t) {
        errno = EOPNOTSUPP;
        return -1;
    };
}

// Until its handle is closed a created file has no name of its own; a program that stops
// before that (here: its handles dropped unclosed) leaves the old file, or nothing, and no
// stray names, with nameless files or hidden names alike.
TEST_F(DosAttack, AFileLeftUnclosedLeavesTheOldFileOrNothing) {
    for (const bool nameless : {true, false}) {
        SCOPED_TRACE(nameless ? "nameless files" : "hidden names");
        fs::remove_all(tree / "c");
        tree.file("c/OLD.DOC", "the old version");
        startDrives({{'C', tree / "c"}});
        if (!nameless) withoutNamelessFiles();
        const std::vector<std::uint8_t> part(3000, 'x');
        for (const char* name : {"C:\\OLD.DOC", "C:\\NEW.DOC"}) {
            dos::Handle h = 0;
            std::size_t w = 0;
            ASSERT_EQ(dos::createFile(name, 0, h), dos::ok);
            ASSERT_EQ(dos::writeFile(h, part, w), dos::ok);
            // The name is not free meanwhile: creating it again is creating an open file.
            dos::Handle again = 0;
            EXPECT_EQ(dos::createFile(name, 0, again), dos::accessDenied);
        }
        startDrives({{'C', tree / "c"}});  // drops every handle
        EXPECT_EQ(contents(tree / "c"),
                  (std::map<std::string, std::string>{{"OLD.DOC", "the old version"}}));
        dos::state().host = dos::realHostSeams();
    }
}

// Under a hidden name: unseen by a search while it is written, in place at the close, and
// gone when the close cannot put it in place (a folder took the name meanwhile).
TEST_F(DosAttack, AHiddenNameIsUnseenAndNeverLeftBehind) {
    tree.dir("c");
    startDrives({{'C', tree / "c"}});
    withoutNamelessFiles();
    const std::vector<std::uint8_t> text{'a', 'b', 'c'};
    dos::Handle h = 0;
    std::size_t w = 0;
    ASSERT_EQ(dos::createFile("C:\\NEW.DOC", 0, h), dos::ok);
    ASSERT_EQ(dos::writeFile(h, text, w), dos::ok);
    ASSERT_EQ(contents(tree / "c").size(), 1u);  // the hidden name
    dos::FindData found;
    EXPECT_EQ(dos::findFirst("C:\\*.*", 0, found), dos::noMoreFiles);
    ASSERT_EQ(dos::closeFile(h), dos::ok);
    EXPECT_EQ(contents(tree / "c"), (std::map<std::string, std::string>{{"NEW.DOC", "abc"}}));

    ASSERT_EQ(dos::createFile("C:\\TAKEN.DOC", 0, h), dos::ok);
    ASSERT_EQ(dos::writeFile(h, text, w), dos::ok);
    tree.file("c/TAKEN.DOC/INSIDE.TXT", "kept");
    EXPECT_EQ(dos::closeFile(h), dos::accessDenied);
    EXPECT_EQ(contents(tree / "c"),
              (std::map<std::string, std::string>{
                  {"NEW.DOC", "abc"}, {"TAKEN.DOC", "folder"}, {"TAKEN.DOC/INSIDE.TXT", "kept"}}));
}

// A disk that fails on the way: a read of the source at its start or past its first buffer,
// a write, a reservation of space, or the close (a share that reports there). The copy gets
// the error, and its new file takes no name: the old file stays byte for byte, a free name
// stays free, nothing hidden is left, with nameless files or hidden names alike.
TEST_F(DosAttack, ACopyThatFailsOnTheWayKeepsTheOldFile) {
    const std::string source = bytes(600 * 1024, 3), old = bytes(300 * 1024, 9);
    struct Row {
        const char* what;
        std::function<void(dos::HostSeams&)> fail;
        std::uint16_t code;
    };
    // The source's reads fail from `at` on: the one before gives what comes before it.
    const auto readsFailFrom = [](off_t at, int error) {
        return [at, error](dos::HostSeams& host) {
            host.read = [at, error](int fd, void* data, std::size_t size) -> ssize_t {
                const off_t here = ::lseek(fd, 0, SEEK_CUR);
                if (here >= at) {
                    errno = error;
                    return -1;
                }
                return ::read(fd, data, std::min<std::size_t>(size, std::size_t(at - here)));
            };
        };
    };
    const std::vector<Row> rows = {
        {"a read at the start", readsFailFrom(0, EIO), dos::accessDenied},
        {"a read mid-file", readsFailFrom(400 * 1024, EIO), dos::accessDenied},
        {"a read of a share gone", readsFailFrom(400 * 1024, ENOTCONN), dos::driveNotReady},
        {"a write",
         [](dos::HostSeams& host) {
             host.write = [](int, const void*, std::size_t) -> ssize_t {
                 errno = EIO;
                 return -1;
             };
         },
         dos::driveNotReady},
        {"a reservation",
         [](dos::HostSeams& host) {
             host.reserve = [](int, off_t, off_t) {
                 errno = EIO;
                 return -1;
             };
         },
         dos::driveNotReady},
        {"the close",
         [](dos::HostSeams& host) {
             host.close = [](int fd) {
                 ::close(fd);
                 errno = EIO;
                 return -1;
             };
         },
         dos::driveNotReady},
    };
    for (const bool nameless : {true, false})
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (nameless ? ", nameless files" : ", hidden names"));
            fs::remove_all(tree / "c");
            tree.file("c/DISK/TALVEN.EXE", source);
            tree.file("c/LUMENTA/TALVEN.EXE", old);
            startDrives({{'A', tree / "c/DISK"}, {'C', tree / "c"}});
            if (!nameless) withoutNamelessFiles();
            r.fail(dos::state().host);
            EXPECT_EQ(copy("A:\\TALVEN.EXE", "C:\\LUMENTA\\TALVEN.EXE"), r.code);
            EXPECT_EQ(copy("A:\\TALVEN.EXE", "C:\\LUMENTA\\NEW.EXE"), r.code);
            dos::state().host = dos::realHostSeams();
            EXPECT_EQ(contents(tree / "c/LUMENTA"),
                      (std::map<std::string, std::string>{{"TALVEN.EXE", old}}));
        }
}

// A process that makes a temporary in `folder`, as a create on a filesystem without nameless
// files does, and then waits until told to go: its name, and the pipe that tells it.
struct Maker {
    pid_t pid = -1;
    int go = -1;
    std::string temporary;

    explicit Maker(const fs::path& folder) {
        int names[2], goes[2];
        if (::pipe(names) != 0 || ::pipe(goes) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            files::Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
            files::Temporary t;
            if (!t.claim(dir.get())) ::_exit(1);
            ::close(::openat(dir.get(), t.name().c_str(), O_CREAT | O_WRONLY, 0600));
            (void)!::write(names[1], t.name().data(), t.name().size());
            ::close(names[1]);
            char c;
            (void)!::read(goes[0], &c, 1);
            ::_exit(0);  // as a kill would: nothing removed
        }
        ::close(names[1]);
        ::close(goes[0]);
        go = goes[1];
        std::array<char, 256> buf{};
        const ssize_t n = ::read(names[0], buf.data(), buf.size());
        ::close(names[0]);
        if (n > 0) temporary.assign(buf.data(), std::size_t(n));
    }
    // Lets it end and waits until it has (a word, not the pipe's end: a maker forked later
    // holds a copy of the pipe).
    void end() {
        (void)!::write(go, "x", 1);
        ::close(std::exchange(go, -1));
        ::waitpid(pid, nullptr, 0);
    }
    ~Maker() {
        if (go >= 0) end();
    }
};

// Temporaries that a kill left behind (nothing can catch it) are the services' own to remove
// when a later copy lists their folder: those of a maker that has ended, or of another boot.
// A living maker's stays, and so do the user's dot files, even one named like ours.
TEST_F(DosAttack, LeftoversOfEndedMakersAreRemovedByTheNextCopy) {
    tree.file("c/DISK/OUTLINE.DOC", "the outline");
    const fs::path installed = tree.dir("c/LUMENTA");
    Maker ended(installed), living(installed);
    ASSERT_FALSE(ended.temporary.empty());
    ASSERT_FALSE(living.temporary.empty());
    ended.end();
    // Another boot's: the same name with another boot id.
    std::string otherBoot = living.temporary;
    for (std::size_t i = 9; i < 9 + 32; ++i) otherBoot[i] = otherBoot[i] == 'a' ? 'b' : 'a';
    const std::map<std::string, std::string> users = {
        {".profile", "mine"},
        {".lumenta-notes", "mine too"},
        {".lumenta-" + std::string(32, '0') + "-x-1-1", "not a number"},
    };
    tree.file("c/LUMENTA/" + otherBoot, "");
    for (const auto& [name, text] : users) tree.file("c/LUMENTA/" + name, text);
    startDrives({{'A', tree / "c/DISK"}, {'C', tree / "c"}});
    withoutNamelessFiles();

    ASSERT_EQ(copy("A:\\OUTLINE.DOC", "C:\\LUMENTA\\OUTLINE.DOC"), dos::ok);
    auto expected = users;
    expected[living.temporary] = "";
    expected["OUTLINE.DOC"] = "the outline";
    EXPECT_EQ(contents(installed), expected);
}

// A source swapped for a FIFO between the look and the open: the open refuses it at once, in
// every access mode (read-only would wait for a writer, write-only for a reader).
TEST_F(DosAttack, AFifoSwappedInForASourceIsRefusedWithoutWaiting) {
    tree.file("a/SOURCE.DOC", "text");
    ASSERT_EQ(::mkfifo((tree / "a/fifo").c_str(), 0600), 0);
    startDrives({{'A', tree / "a"}});
    const Swapper attacker(tree / "a/SOURCE.DOC", tree / "a/fifo");
    for (int i = 0; i < 3000; ++i) {
        const auto access = static_cast<std::uint8_t>(i % 3);
        dos::Handle h = 0;
        const auto rc = dos::openFile("A:\\SOURCE.DOC", access, h);
        if (rc != dos::ok) {
            EXPECT_EQ(rc, dos::accessDenied) << "access " << int(access);
            continue;
        }
        if (access != 1) {
            std::array<std::uint8_t, 16> buffer{};
            std::size_t r = 0;
            EXPECT_EQ(dos::readFile(h, buffer, r), dos::ok);
            EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + long(r)), "text");
        }
        EXPECT_EQ(dos::closeFile(h), dos::ok);
    }
}

// The descriptors the services open on the way (a chain per path, a copy per link followed,
// a listing per folder) all go again, on every ending: found, missing, led out, round in
// circles, refused.
TEST_F(DosAttack, EveryDescriptorIsGivenBack) {
    tree.file("a/SUB/DEEP/FILE.DOC", "deep");
    tree.link("a/INSIDE", tree / "a/SUB/DEEP");
    tree.link("a/OUT", tree / "outside");
    tree.link("a/NOWHERE", tree / "a/missing");
    tree.link("a/LOOP1", tree / "a/LOOP2");
    tree.link("a/LOOP2", tree / "a/LOOP1");
    ASSERT_EQ(::mkfifo((tree / "a/PIPE").c_str(), 0600), 0);
    startDrives({{'A', tree / "a"}});
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto before = openDescriptors();
    for (const char* path :
         {"A:\\SUB\\DEEP\\FILE.DOC", "A:\\INSIDE\\FILE.DOC", "A:\\OUT\\KEEP.TXT", "A:\\NOWHERE",
          "A:\\LOOP1\\X", "A:\\LOOP1", "A:\\PIPE", "A:\\SUB\\NEW.DOC", "A:\\SUB\\DEEP"}) {
        SCOPED_TRACE(path);
        dos::Handle h = 0;
        if (dos::openFile(path, 2, h) == dos::ok) {
            EXPECT_EQ(dos::closeFile(h), dos::ok);
        }
        if (dos::createFile(path, 0, h) == dos::ok) {
            EXPECT_EQ(dos::closeFile(h), dos::ok);
        }
        dos::FindData found;
        dos::findFirst(path, dos::attrDirectory, found);
        dos::makeDirectory(path);
        dos::changeDirectory(path);
        dos::changeDirectory("A:\\");
    }
    dos::FindData found;
    EXPECT_EQ(dos::findFirst("A:\\*.*", dos::attrDirectory, found), dos::ok);
    EXPECT_EQ(openDescriptors(), before);
}

// A process with few descriptors left, every number of them from none to enough: the copy
// either works or is "too many open files", never an invalid handle from a descriptor the
// services did not get. Run in a child that closes what it inherited and lowers its limit.
TEST_F(DosAttack, FewDescriptorsLeftAreTooManyOpenFiles) {
    tree.file("a/SUB/OUTLINE.DOC", bytes(5000, 'o'));
    tree.dir("c/LUMENTA/DEEP");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close_range(3, ~0U, 0);
        startDrives({{'A', tree / "a"}, {'C', tree / "c"}});
        const int next = ::fcntl(0, F_DUPFD, 0);
        ::close(next);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        std::uint16_t last = dos::ok;
        for (int k = 0; k <= 12; ++k) {
            rlimit fewer = limit;
            fewer.rlim_cur = static_cast<rlim_t>(next + k);
            ::setrlimit(RLIMIT_NOFILE, &fewer);
            last = copy("A:\\SUB\\OUTLINE.DOC", "C:\\LUMENTA\\DEEP\\OUTLINE.DOC");
            ::setrlimit(RLIMIT_NOFILE, &limit);
            if (last != dos::ok && last != dos::tooManyOpenFiles) ::_exit(10 + k);
        }
        ::_exit(last == dos::ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "even the most descriptors did not copy";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "another error with " << WEXITSTATUS(status) - 10 << " descriptors free";
}

// Files that belong to someone else and that this user may not write, as on a disk installed
// by root: they open in every access mode and read, a write fails as on a write-protected
// disk, create refuses them so too, and none shows the read-only attribute. A file whose owner
// has no write permission is read-only whoever asks. Run as an ordinary user (a child process
// that drops root), so it needs root to start.
TEST_F(DosAttack, OtherUsersFilesAreOnMediaThisUserCannotWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become an ordinary user";
    tree.file("a/TALVEN.EXE", "the lesson", fs::perms(0755));
    tree.file("a/LOCKED.DOC", "locked", fs::perms(0444));
    fs::permissions(tree.root(), fs::perms(0755));
    startDrives({{'A', tree / "a"}});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        auto expect = [&](bool ok, int line) {
            if (!ok) {
                std::fprintf(stderr, "attack_test.cpp:%d: expectation failed as an ordinary user\n",
                             line);
                ++failures;
            }
        };
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        for (std::uint8_t access : {0, 1, 2}) {
            dos::Handle h = 0;
            expect(dos::openFile("A:\\TALVEN.EXE", access, h) == dos::ok, __LINE__);
            std::array<std::uint8_t, 32> buffer{};
            std::size_t n = 0;
            const std::array<std::uint8_t, 1> one{'x'};
            if (access != 1) {
                expect(dos::readFile(h, buffer, n) == dos::ok && n == 10, __LINE__);
            }
            if (access != 0) {
                expect(dos::writeFile(h, one, n) == dos::writeProtected, __LINE__);
            }
            dos::closeFile(h);
        }
        dos::Handle h = 0;
        expect(dos::openFile("A:\\LOCKED.DOC", 2, h) == dos::accessDenied, __LINE__);
        expect(dos::createFile("A:\\TALVEN.EXE", 0, h) == dos::writeProtected, __LINE__);
        dos::FindData found;
        expect(
            dos::findFirst("A:\\TALVEN.EXE", 0, found) == dos::ok && found.attr == dos::attrArchive,
            __LINE__);
        expect(dos::findFirst("A:\\LOCKED.DOC", 0, found) == dos::ok &&
                   found.attr == (dos::attrArchive | dos::attrReadOnly),
               __LINE__);
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "expectations failed as an ordinary user (see above)";
    EXPECT_EQ(slurp(tree / "a/TALVEN.EXE"), "the lesson");
}

}  // namespace
