// The copy step of the installer (copyAllFiles, with its screen and its two summary keys)
// against cp of the same files, from the series disk into a fresh folder each round.
// Prints the median time of each and their ratio.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

double copyStep(const fs::path& dest) {
    platform::Settings s;
    s.drives = std::vector<dos::DriveSetup>{{'A', disk}, {'C', dest}};
    platform::setHost(platform::makeHeadlessHost(platform::parseKeyScript("x x")));
    console::start(platform::textmode::c80);
    platform::startDos(s);
    install::state = {};
    const auto start = Clock::now();
    try {
        install::copyAllFiles("A:\\", "C:");
    } catch (const platform::ProgramExit&) {
        std::fprintf(stderr, "the copy step did not end as expected\n");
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

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    std::vector<std::string> files;
    std::uintmax_t bytes = 0;
    for (std::string_view name : install::installFiles)
        if (fs::exists(disk / name)) {
            files.push_back((disk / name).string());
            bytes += fs::file_size(disk / name);
        }
    const fs::path dest = fs::temp_directory_path() / ("lumenta-copy-bench-" + std::to_string(::getpid()));

    std::vector<double> ours, theirs;
    for (int i = 0; i < rounds; ++i) {
        for (int which = 0; which < 2; ++which) {  // alternate, so neither always goes first
            fs::remove_all(dest);
            fs::create_directories(dest);
            ((i + which) % 2 ? theirs : ours).push_back((i + which) % 2 ? cp(files, dest) : copyStep(dest));
        }
    }
    fs::remove_all(dest);
    platform::setHost(nullptr);

    const double a = median(ours), b = median(theirs);
    std::printf("files on the disk: %zu of %zu (%ju bytes)\n", files.size(), install::installFiles.size(), bytes);
    std::printf("rounds: %d\n", rounds);
    std::printf("copyAllFiles: %.3f ms (median)\n", a);
    std::printf("cp:           %.3f ms (median)\n", b);
    std::printf("ratio copyAllFiles / cp: %.2f\n", a / b);
}
