// The installer's copy against cp of the same files, into a fresh folder each round, the two
// alternating: the copy step (copyAllFiles, with its screen and its two summary keys) from
// the series disk, then the copy of one 256 MiB file. Prints the median time of each and
// their ratio. Arguments: the rounds of the series disk (21) and of the large file (7).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path disk = LUMENTA_DISK_DIR;

// The installer's copy from `source` (as drive A:) to `dest` (as C:), timed.
double installerCopy(const fs::path& source, const fs::path& dest,
                     const std::function<void()>& copy) {
    platform::Settings s;
    s.drives = std::vector<dos::DriveSetup>{{'A', source}, {'C', dest}};
    platform::startMachine(platform::makeHeadlessHost(platform::parseKeyScript("x x")), s);
    platform::startDos(s);
    install::state = {};
    const auto start = Clock::now();
    try {
        copy();
    } catch (const platform::ProgramExit&) {
        std::fprintf(stderr, "the copy did not end as expected\n");
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cp(const std::vector<std::string>& files, const fs::path& dest) {
    std::vector<std::string> argv = {"cp"};
    argv.insert(argv.end(), files.begin(), files.end());
    argv.push_back(dest.string());
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "cp", nullptr, nullptr, args.data(), environ) != 0) std::exit(1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both copies `rounds` times each into a fresh `dest`, alternating which goes first.
void compare(const char* what, int rounds, const fs::path& source,
             const std::vector<std::string>& files, const fs::path& dest,
             const std::function<void()>& copy) {
    std::vector<double> ours, theirs;
    for (int i = 0; i < rounds; ++i) {
        for (int which = 0; which < 2; ++which) {
            fs::remove_all(dest);
            fs::create_directories(dest);
            if ((i + which) % 2)
                theirs.push_back(cp(files, dest));
            else
                ours.push_back(installerCopy(source, dest, copy));
        }
    }
    const double a = median(ours), b = median(theirs);
    std::printf("%s, %d rounds: installer %.3f ms, cp %.3f ms (medians), ratio %.2f\n", what,
                rounds, a, b, a / b);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const int largeRounds = argc > 2 ? std::atoi(argv[2]) : 7;
    std::vector<std::string> files;
    std::uintmax_t bytes = 0;
    for (std::string_view name : install::installFiles)
        if (fs::exists(disk / name)) {
            files.push_back((disk / name).string());
            bytes += fs::file_size(disk / name);
        }
    const fs::path work =
        fs::temp_directory_path() / ("lumenta-copy-bench-" + std::to_string(::getpid()));
    const fs::path dest = work / "dest", large = work / "large";
    std::printf("files on the disk: %zu of %zu (%ju bytes)\n", files.size(),
                install::installFiles.size(), bytes);
    compare("series disk", rounds, disk, files, dest, [] { install::copyAllFiles("A:\\", "C:"); });

    fs::create_directories(large);
    {
        std::ofstream out(large / "TALVEN.EXE", std::ios::binary);
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 % 251);
        for (int i = 0; i < 256; ++i)
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    compare("one 256 MiB file", largeRounds, large, {(large / "TALVEN.EXE").string()}, dest, [] {
        if (!install::copyFile("A:\\TALVEN.EXE", "C:\\TALVEN.EXE")) {
            std::fprintf(stderr, "the copy of the large file failed\n");
            std::exit(1);
        }
    });
    fs::remove_all(work);
    platform::setHost(nullptr);
}
