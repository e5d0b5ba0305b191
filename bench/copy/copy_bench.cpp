// The installer's copy against cp of the same files, into a fresh folder each round, the two
// alternating, on a tmpfs (/dev/shm) and on the disk of the build folder: the copy step
// (copyAllFiles, with its screen and its two summary keys) from the series disk; folders of
// 18, 100 and 1,000 files of 4 KiB and one file of 256 MiB, each by copyFile; the copy step
// into a home that already holds 3,000 files against an empty one; and the whole install (the
// program itself, headless, start-up and screens included) against cp. Prints the median of
// each and their ratio, and the log-log slope of the time against the number of files from
// 100 to 1,000 (1: the cost of a file does not grow with the folder).
//
//   bench_copy [rounds [large rounds]]   rounds of each row (default 15), of the 256 MiB (5)
#include <fcntl.h>
#include <spawn.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
// The keys of a whole install: the welcome, the introduction, the proposed source, drive C,
// the default directory, the two keys of the summary.
constexpr const char* installKeys = "x x enter c y h y x x";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `argv` with `env` added to this environment; its time until it has ended.
double run(std::vector<std::string> argv, const std::vector<std::string>& env = {}) {
    std::vector<std::string> envs = env;
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    for (auto& e : envs) envp.push_back(e.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) std::exit(1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = msSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    return ms;
}

double cp(const std::vector<std::string>& files, const fs::path& dest) {
    std::vector<std::string> argv = {"cp"};
    argv.insert(argv.end(), files.begin(), files.end());
    argv.push_back(dest.string());
    return run(std::move(argv));
}

// The installer's copy from `source` (as drive A:) to `dest` (as C:), timed.
double installerCopy(const fs::path& source, const fs::path& dest,
                     const std::function<void()>& copy) {
    platform::Settings s;
    s.drives = std::vector<dos::DriveSetup>{{'A', source}, {'C', dest}};
    const platform::Machine machine(platform::makeHeadlessHost(platform::parseKeyScript("x x")),
                                    platform::machineSetup(s));
    platform::startDos(s);
    install::state = {};
    const auto start = Clock::now();
    try {
        copy();
    } catch (const platform::ProgramExit&) {
        std::fprintf(stderr, "the copy did not end as expected\n");
        std::exit(1);
    }
    return msSince(start);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Medians {
    double ours = 0, theirs = 0;
};

// The two timed runs `rounds` times each, alternating which goes first, each after `reset`.
Medians compare(int rounds, const std::function<void()>& reset, const std::function<double()>& ours,
                const std::function<double()>& theirs) {
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i)
        for (int which = 0; which < 2; ++which) {
            reset();
            if ((i + which) % 2)
                b.push_back(theirs());
            else
                a.push_back(ours());
        }
    return {median(a), median(b)};
}

void row(const std::string& what, const Medians& m) {
    std::printf("  %-34s %10.3f ms %10.3f ms %7.2f\n", what.c_str(), m.ours, m.theirs,
                m.ours / m.theirs);
}

void fresh(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

void writeFile(const fs::path& file, std::size_t bytes, unsigned seed) {
    std::ofstream out(file, std::ios::binary);
    std::vector<char> block(std::min<std::size_t>(bytes, 1 << 20));
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 131 + seed) % 251);
    for (std::size_t done = 0; done < bytes; done += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - done)));
}

// A folder of `count` files of `bytes` each, and their paths.
std::vector<std::string> filesIn(const fs::path& folder, int count, std::size_t bytes) {
    fresh(folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        std::array<char, 16> name{};
        std::snprintf(name.data(), name.size(), "F%04d.DAT", i);
        writeFile(folder / name.data(), bytes, unsigned(i));
        paths.push_back((folder / name.data()).string());
    }
    return paths;
}

// copyFile of every file of `paths` to the same name on C:.
std::function<void()> copyEach(const std::vector<std::string>& paths) {
    return [paths] {
        for (const auto& p : paths) {
            const std::string name = fs::path(p).filename().string();
            if (!install::copyFile("A:\\" + name, "C:\\" + name)) {
                std::fprintf(stderr, "the copy of %s failed\n", name.c_str());
                std::exit(1);
            }
        }
    };
}

std::string filesystemOf(const fs::path& folder) {
    struct statfs st {};
    if (::statfs(folder.c_str(), &st) != 0) return "?";
    switch (static_cast<unsigned long>(st.f_type)) {
        case 0x01021994:
            return "tmpfs";
        case 0xEF53:
            return "ext2/3/4";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        default:
            return "another filesystem";
    }
}

struct Rounds {
    int small, large;
};

void measure(const fs::path& place, const Rounds& rounds) {
    fresh(place);
    std::printf("\n%s (%s)\n  %-34s %13s %13s %7s\n", place.c_str(), filesystemOf(place).c_str(),
                "copy", "installer", "cp", "ratio");
    const fs::path source = place / "source", dest = place / "dest";
    auto reset = [&] { fresh(dest); };

    // The series disk, the program among its files, copied to the place first.
    fresh(source);
    std::vector<std::string> series;
    for (const auto& e : fs::directory_iterator(disk))
        fs::copy_file(e.path(), source / e.path().filename());
    for (std::string_view name : install::installFiles)
        if (fs::exists(source / name)) series.push_back((source / name).string());
    auto copyStep = [&] { install::copyAllFiles("A:\\", "C:"); };
    const Medians empty = compare(
        rounds.small, reset, [&] { return installerCopy(source, dest, copyStep); },
        [&] { return cp(series, dest); });
    row("series disk (" + std::to_string(series.size()) + " files)", empty);

    // A home of 3,000 files that the copy step adds to; only what it added goes each round.
    const fs::path full = place / "full";
    filesIn(full, 3000, 64);
    auto unadd = [&] {
        for (const auto& p : series) fs::remove(full / fs::path(p).filename());
    };
    const Medians crowded = compare(
        rounds.small, unadd, [&] { return installerCopy(source, full, copyStep); },
        [&] { return cp(series, full); });
    row("series disk, home of 3,000 files", crowded);
    std::printf("  %-34s %10.2f\u00d7 %12.2f\u00d7\n", "  home of 3,000 vs empty home",
                crowded.ours / empty.ours, crowded.theirs / empty.theirs);
    fs::remove_all(full);

    // The program itself, start-up and screens included, into C:\LUMENTA.
    const fs::path installed = dest / "LUMENTA";
    const Medians whole = compare(
        rounds.small, reset,
        [&] {
            return run({(source / "INSTALL").string()},
                       {"LUMENTA_HOST=headless", std::string("LUMENTA_KEYS=") + installKeys,
                        "LUMENTA_DRIVES=A=" + source.string() + ";C=" + dest.string()});
        },
        [&] {
            fs::create_directory(installed);
            return cp(series, installed);
        });
    row("whole install (the program)", whole);

    std::array<double, 2> at100{}, at1000{};
    for (const int count : {18, 100, 1000}) {
        const auto paths = filesIn(source, count, 4096);
        const Medians m = compare(
            rounds.small, reset, [&] { return installerCopy(source, dest, copyEach(paths)); },
            [&] { return cp(paths, dest); });
        row(std::to_string(count) + " files of 4 KiB", m);
        if (count == 100) at100 = {m.ours, m.theirs};
        if (count == 1000) at1000 = {m.ours, m.theirs};
    }
    std::printf("  %-34s %13.2f %13.2f\n", "slope, 100 to 1,000 files",
                std::log10(at1000[0] / at100[0]), std::log10(at1000[1] / at100[1]));

    fresh(source);
    writeFile(source / "TALVEN.EXE", std::size_t{256} << 20, 7);
    const std::vector<std::string> large = {(source / "TALVEN.EXE").string()};
    row("one file of 256 MiB",
        compare(
            rounds.large, reset, [&] { return installerCopy(source, dest, copyEach(large)); },
            [&] { return cp(large, dest); }));
    fs::remove_all(place);
}

}  // namespace

int main(int argc, char** argv) {
    const Rounds rounds{argc > 1 ? std::atoi(argv[1]) : 15, argc > 2 ? std::atoi(argv[2]) : 5};
    const std::string self = "lumenta-copy-bench-" + std::to_string(::getpid());
    std::array<double, 3> load{};
    if (::getloadavg(load.data(), 3) == 3)
        std::printf("load average: %.2f %.2f %.2f on %ld cores\n", load[0], load[1], load[2],
                    ::sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("medians of %d rounds (%d of the 256 MiB), the two alternating\n", rounds.small,
                rounds.large);
    if (filesystemOf("/dev/shm") == "tmpfs")
        measure(fs::path("/dev/shm") / self, rounds);
    else
        std::printf("\nno tmpfs at /dev/shm: its table is left out\n");
    measure(fs::path(LUMENTA_BUILD_DIR) / self, rounds);
}
