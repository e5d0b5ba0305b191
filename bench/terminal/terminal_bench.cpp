// The terminal host in a real terminal (tmux): what waiting for a key costs (CPU and wakeups
// while idle) and what a key costs (decoding, the page's changed cells, the terminal update).
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "tmux.h"

namespace {

using namespace std::chrono_literals;

struct Usage {
    double cpuSeconds = 0;
    long wakeups = 0;  // voluntary context switches: each is a sleep that ended
};

Usage usage(int pid) {
    Usage u;
    // schedstat's first field is the time on a CPU in nanoseconds, finer than /proc/PID/stat
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    schedstat >> ns;
    u.cpuSeconds = double(ns) / 1e9;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakeups = std::stol(line.substr(24));
    return u;
}

}  // namespace

int run() {
    const testsupport::Tmux tmux(100, 30, std::string("TERM=tmux-256color ") + TERMINAL_PROBE);
    const std::regex shown("pid ([0-9]+)");
    std::string screen;
    std::smatch m;
    if (!tmux.waitFor([&](const std::string& s) { return std::regex_search(screen = s, m, shown); },
                      5s)) {
        std::fprintf(stderr, "the probe did not start\n");
        return 1;
    }
    const int pid = std::stoi(m[1]);

    constexpr double idleSeconds = 5;
    const Usage a = usage(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const Usage b = usage(pid);
    std::printf("waiting for a key, %.0f s: %.3f%% of a core, %.1f wakeups a second\n", idleSeconds,
                100 * (b.cpuSeconds - a.cpuSeconds) / idleSeconds,
                double(b.wakeups - a.wakeups) / idleSeconds);

    constexpr int keys = 500;
    std::string names;
    for (int i = 0; i < 50; ++i) names += " Up";
    const Usage c = usage(pid);
    for (int i = 0; i < keys / 50; ++i) tmux.keys(names);
    std::this_thread::sleep_for(500ms);
    const Usage d = usage(pid);
    std::printf(
        "%d keys (Up, sent in bursts of 50, each shown on the page): %.1f us of CPU a key\n", keys,
        1e6 * (d.cpuSeconds - c.cpuSeconds) / keys);

    // One at a time: every key also costs a present of the changed cells.
    constexpr int single = 100;
    const Usage e = usage(pid);
    for (int i = 0; i < single; ++i) {
        tmux.keys("Up");
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(300ms);
    const Usage f = usage(pid);
    std::printf("%d keys one at a time (each presented): %.1f us of CPU a key, %.1f wakeups\n",
                single, 1e6 * (f.cpuSeconds - e.cpuSeconds) / single,
                double(f.wakeups - e.wakeups) / single);
    return 0;
}

int main() {
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_terminal: %s\n", e.what());
        return 1;
    }
}
