// The built installer as a user runs it: from the series disk, headless with a key script,
// its screens read back from the snapshots it leaves.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>

#include "install/installer.h"
#include "platform/host/host.h"
#include "tests/install/fixture.h"

extern char** environ;

namespace {

using namespace installtest;
using Env = std::vector<std::pair<std::string, std::string>>;

const fs::path disk = LUMENTA_DISK_DIR;

// Runs `argv` with the environment changed by `env`; its exit code.
int runProcess(const std::vector<std::string>& argv, const Env& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        bool replaced = false;
        for (const auto& [name, value] : env) replaced |= var.starts_with(name + "=");
        if (!replaced) vars.push_back(var);
    }
    for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A text snapshot: its first line, and the rows turned back into code page 437.
struct Snapshot {
    std::string header;
    std::vector<std::string> rows;
    std::vector<std::string> attrs;  // two hexadecimal digits a cell

    explicit Snapshot(const fs::path& file) {
        std::ifstream in(file);
        std::getline(in, header);
        for (std::string line; rows.size() < 25 && std::getline(in, line);) {
            std::string row;
            for (std::size_t i = 0; i < line.size();) {
                const auto c = static_cast<unsigned char>(line[i]);
                const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                char32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
                for (int k = 1; k < length && i + k < line.size(); ++k)
                    cp = (cp << 6) | (line[i + k] & 0x3F);
                row += static_cast<char>(platform::cp437::fromUnicode(cp));
                i += std::size_t(length);
            }
            rows.push_back(row);
        }
        for (std::string line; std::getline(in, line);) attrs.push_back(line);
    }
    std::string text(int row, int column, int length) const {
        return rows.at(std::size_t(row - 1)).substr(std::size_t(column - 1), std::size_t(length));
    }
    int attr(int row, int column) const {
        return std::stoi(attrs.at(std::size_t(row - 1)).substr(std::size_t(column - 1) * 2, 2),
                         nullptr, 16);
    }
};

class Installed : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"lumenta-install"};
    fs::path home = temp.path() / "home", snapshots = temp.path() / "snapshots";

    void SetUp() override { fs::create_directories(home); }

    int install(const fs::path& program, const std::string& keys, Env env = {},
                std::vector<std::string> prefix = {}) {
        env.insert(env.begin(), {{"LUMENTA_HOST", "headless"},
                                 {"LUMENTA_KEYS", keys},
                                 {"LUMENTA_SNAPSHOTS", snapshots.string()}});
        if (std::none_of(env.begin(), env.end(),
                         [](auto& e) { return e.first == "LUMENTA_DRIVES"; }))
            env.push_back(
                {"LUMENTA_DRIVES", "A=" + program.parent_path().string() + ";C=" + home.string()});
        prefix.push_back(program.string());
        return runProcess(prefix, env);
    }
    Snapshot snapshot(const std::string& name) const {
        return Snapshot(snapshots / (name + ".txt"));
    }
};

TEST_F(Installed, WholeInstallationFromTheDisk) {
    ASSERT_TRUE(fs::exists(disk / "INSTALL")) << "the disk is built by the `disk` target";
    // Welcome, introduction, the proposed source, drive C, the default directory, then the
    // two keys of the summary.
    EXPECT_EQ(install(disk / "INSTALL", "x x enter c y h y x x"), 0);

    const fs::path installed = home / "LUMENTA";
    for (const char* file : {"OUTLINE.DOC", "CHANGES.DOC", "MAILIN.FRM", "CONTENTS.LST",
                             "CATALOG.DOC", "FIRST.DOC", "SIGNUP.DOC", "SHARING.DOC", "SITEUSE.DOC",
                             "BOARDS.DOC", "DEALERS.DOC", "TERMS.DOC", "TALVEN.EXE"}) {
        EXPECT_TRUE(fs::exists(installed / file)) << file;
        if (fs::exists(disk / file)) {
            EXPECT_EQ(readBytes(installed / file), readBytes(disk / file)) << file;
        }
    }
    for (const char* sibling :
         {"FIRST.EXE", "KESTRI.EXE", "MIRODA.EXE", "PELSKA.EXE", "ORVANE.EXE"})
        EXPECT_FALSE(fs::exists(installed / sibling)) << sibling;

    // The copy lines as they stood under the first prompt: the last seven of eighteen.
    const Snapshot lines = snapshot("0008");
    const std::vector<std::string> lastSeven = {
        " Copying A:\\DEALERS.DOC to C:\\LUMENTA\\DEALERS.DOC",
        " Copying A:\\TERMS.DOC to C:\\LUMENTA\\TERMS.DOC",
        " File A:\\KESTRI.EXE not found!",
        " File A:\\MIRODA.EXE not found!",
        " File A:\\PELSKA.EXE not found!",
        " Copying A:\\TALVEN.EXE to C:\\LUMENTA\\TALVEN.EXE",
        " File A:\\ORVANE.EXE not found!",
    };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lines.text(8 + i, 15, int(lastSeven[std::size_t(i)].size())),
                  lastSeven[std::size_t(i)]);
    EXPECT_EQ(lines.text(15, 15, 28), "            Press any key...");
    EXPECT_EQ(snapshot("0009").text(8, 15, 51),
              " Because errors were found, LUMENTA (series) may be");

    // At the end the user's own screen is back: here the blank page the console started with.
    const Snapshot last = snapshot("final");
    EXPECT_EQ(last.header, "mode 3 cursor 1 1 window 1 1 80 25 attr 07");
    std::string lightGrey;
    for (int i = 0; i < 80; ++i) lightGrey += "07";
    ASSERT_EQ(last.rows.size(), 25u);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(last.rows[std::size_t(row - 1)], std::string(80, ' ')) << row;
        EXPECT_EQ(last.attrs.at(std::size_t(row - 1)), lightGrey) << row;
    }

    // The installed lesson runs: Esc, Y to stop early, a key to leave its credits.
    EXPECT_EQ(runProcess({(installed / "TALVEN.EXE").string()},
                         {{"LUMENTA_HOST", "headless"}, {"LUMENTA_KEYS", "esc y x"}}),
              0);
}

// Under a file-size limit (ulimit -f) below the lesson's size, a reinstall reports the full
// disk as on any other and carries on to its summary: the lesson installed before stays whole.
// The limit is half the lesson's real size (its build type sets it), and above every document.
TEST_F(Installed, AFileSizeLimitIsAFullDisk) {
    const fs::path installed = home / "LUMENTA";
    fs::create_directories(installed);
    writeBytes(installed / "TALVEN.EXE", "the old edition");
    const std::uintmax_t lesson = fs::file_size(disk / "TALVEN.EXE");
    for (const auto& entry : fs::directory_iterator(disk)) {
        if (entry.path().filename() != "TALVEN.EXE" && entry.path().filename() != "INSTALL") {
            ASSERT_LT(entry.file_size(), lesson / 2) << entry.path().filename();
        }
    }
    const std::string blocks = std::to_string(lesson / 2 / 512);  // ulimit -f counts 512 bytes
    EXPECT_EQ(install(disk / "INSTALL", "x x enter c y h y x x", {},
                      {"sh", "-c", "ulimit -f " + blocks + " && exec \"$0\""}),
              install::fileNotCopiedCode);
    EXPECT_EQ(readBytes(installed / "TALVEN.EXE"), "the old edition");
    const Snapshot lines = snapshot("0008");
    EXPECT_EQ(lines.text(12, 15, 47), " Copying A:\\TALVEN.EXE to C:\\LUMENTA\\TALVEN.EXE");
    EXPECT_EQ(lines.text(13, 15, 12), " Disk Full! ");
    EXPECT_TRUE(fs::exists(snapshots / "final.txt"));
}

// The source proposed is the folder the installer was started from, as a DOS path; before
// DOS 3 there is none.
TEST_F(Installed, SourceProposalIsTheProgramsOwnFolder) {
    struct Case {
        const char* folder;
        const char* dos;
        const char* keys;
        const char* proposal;
    };
    for (const Case& c : {
             Case{"", "5.0", "x x", "A:"},
             Case{"SERIES", "5.0", "x x", "A:\\SERIES"},
             Case{"SERIES", "2.11", "y x x x", ""},
         }) {
        SCOPED_TRACE(c.proposal);
        const fs::path folder = temp.path() / "floppy" / c.folder;
        fs::create_directories(folder);
        std::error_code ec;
        fs::remove(folder / "INSTALL", ec);
        fs::create_hard_link(disk / "INSTALL", folder / "INSTALL", ec);
        if (ec) fs::copy_file(disk / "INSTALL", folder / "INSTALL");
        EXPECT_EQ(install(folder / "INSTALL", c.keys,
                          {{"LUMENTA_DOS_VERSION", c.dos},
                           {"LUMENTA_DRIVES",
                            "A=" + (temp.path() / "floppy").string() + ";C=" + home.string()}}),
                  3);
        const Snapshot s = snapshot("final");
        EXPECT_EQ(s.text(8, 14, 29), "Source drive is:  " + std::string(c.proposal) +
                                         std::string(11 - std::strlen(c.proposal), ' '));
        EXPECT_EQ(s.attr(8, 14), 0x0B);
    }
}

// The date and the greeting at the times that matter, on a clock that libfaketime sets.
TEST_F(Installed, DateAndGreeting) {
    if (std::string(LUMENTA_LIBFAKETIME).empty()) GTEST_SKIP() << "no libfaketime for this build";
    struct Case {
        const char* time;
        const char* date;
        const char* greeting;
    };
    for (const Case& c : {
             Case{"2024-05-01 00:00:00", "Wed., May 1, 2024", "Good Morning..."},
             Case{"2023-12-31 11:59:00", "Sun., Dec. 31, 2023", "Good Morning..."},
             Case{"2024-03-05 12:00:00", "Tue., Mar. 5, 2024", "Good Afternoon..."},
             Case{"2024-02-01 16:59:00", "Thu., Feb. 1, 2024", "Good Afternoon..."},
             Case{"2024-11-22 17:00:00", "Fri., Nov. 22, 2024", "Good Evening..."},
         }) {
        SCOPED_TRACE(c.time);
        const int exit = install(disk / "INSTALL", "x",
                                 {{"LD_PRELOAD", LUMENTA_LIBFAKETIME},
                                  {"FAKETIME", std::string("@") + c.time},
                                  {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                                  {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"},
                                  {"TZ", "UTC"}});
        ASSERT_EQ(exit, 3);
        const std::string date(c.date), greeting(c.greeting);
        EXPECT_EQ(snapshot("0001").text(18, 31, int(date.size()) + 1), date + "\xB0");
        EXPECT_EQ(snapshot("0001").attr(18, 31), 0x20);
        EXPECT_EQ(snapshot("final").text(8, 15, int(greeting.size()) + 1), greeting + " ");
        EXPECT_EQ(snapshot("final").attr(8, 15), 0x1F);
    }
}

}  // namespace
