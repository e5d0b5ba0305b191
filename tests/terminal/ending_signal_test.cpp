// A signal that ends the program while copies are being made, on a filesystem without
// nameless files (the copies written under hidden names): the handler takes the hidden files
// with it before it puts the terminal back, and the names keep what they had. A run with no
// terminal (headless) takes them with it all the same.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "platform/dos/dos_testing.h"
#include "platform/host/tty/terminal_restore.h"
#include "platform/runner/runner_testing.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        all[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return all;
}

// In the child: two copies half-made, one over an old file and one under a new name, then
// the signal. Returns only if the signal did not end it.
void copyUntilSignalled(const fs::path& folder, int sig, bool terminal) {
    std::signal(sig, SIG_DFL);  // as a program started in the foreground has it
    platform::Settings settings;
    settings.drives = std::vector<dos::DriveSetup>{{'C', folder}};
    platform::startDos(settings);
    dos::state().host.openNameless = [](int, mode_t) {
        errno = EOPNOTSUPP;
        return -1;
    };
    const std::vector<std::uint8_t> part(3000, 'x');
    for (const char* name : {"C:\\OLD.DOC", "C:\\NEW.DOC"}) {
        dos::Handle h = 0;
        std::size_t written = 0;
        if (dos::createFile(name, 0, h) != dos::ok || dos::writeFile(h, part, written) != dos::ok) return;
    }
    if (contents(folder).size() != 3) return;  // the old file and two hidden ones
    if (terminal) platform::terminal::arm(::open("/dev/null", O_RDWR | O_CLOEXEC));
    std::raise(sig);
}

TEST(EndingSignals, TakeTheHiddenFilesOfHalfMadeCopiesWithThem) {
    for (const bool terminal : {true, false})
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(std::to_string(sig) + (terminal ? " with a terminal" : " headless"));
        testsupport::TempFolder folder("lumenta-signal");
        std::ofstream(folder.path() / "OLD.DOC") << "the old version";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            copyUntilSignalled(folder.path(), sig, terminal);
            ::_exit(100);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child's copies did not start (exit " << WEXITSTATUS(status) << ")";
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(contents(folder.path()), (std::map<std::string, std::string>{{"OLD.DOC", "the old version"}}));
    }
}

// A run started with a signal ignored (nohup, a background job) keeps ignoring it.
TEST(EndingSignals, IgnoredOnesStayIgnored) {
    testsupport::TempFolder folder("lumenta-signal");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGHUP, SIG_IGN);
        platform::Settings settings;
        settings.drives = std::vector<dos::DriveSetup>{{'C', folder.path()}};
        platform::startDos(settings);
        std::raise(SIGHUP);
        ::_exit(100);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 100);
}

}  // namespace
