// The lesson's figures, measured on the built program from outside, as a user runs it:
//   - CPU time of a whole headless show with a snapshot at every key (scripts/storyboard),
//     and of the program alone in the same run;
//   - in a window under a private X server, silent: the time from exec to the title on the
//     screen; CPU, wakeups and peak memory while the title waits for its key; then the
//     whole show with every key typed ahead: its length, CPU and peak memory.
//
//   bench_show [runs]     runs of each start-up measurement (default 5)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "palette.h"
#include "proc_figures.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double cpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("bench-show-" + std::to_string(::getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string storyboardKeys() {
    std::ifstream in(LUMENTA_SOURCE_DIR "/tests/golden/storyboard/keys");
    std::string keys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!keys.empty() && (keys.back() == '\n' || keys.back() == ' ')) keys.pop_back();
    return keys;
}

// (a) The storyboard script, and the program alone with the script's settings but the
// frozen time of day.
void headlessShow(int runs) {
    std::vector<double> script, alone, wall;
    const std::string keys = storyboardKeys();
    for (int i = 0; i < runs; ++i) {
        const fs::path out = scratch("storyboard"), log = scratch("log");
        const auto t0 = Clock::now();
        ChildProcess s(
            {LUMENTA_SOURCE_DIR "/scripts/storyboard", TALVEN_BINARY, "vga", out.string()}, {},
            log);
        const auto end = s.wait(60s);
        wall.push_back(ms(Clock::now() - t0));
        if (!end || !end->exited || end->code != 0 || !fs::exists(out / "final.txt")) {
            std::printf("headless show: the storyboard script failed\n");
            return;
        }
        script.push_back(cpuSeconds(end->usage));

        const fs::path snaps = scratch("snapshots");
        ChildProcess t({TALVEN_BINARY},
                       {"LUMENTA_HOST=headless", "LUMENTA_ADAPTER=vga", "LUMENTA_KEYS=" + keys,
                        "LUMENTA_SNAPSHOTS=" + snaps.string()},
                       log);
        const auto tend = t.wait(60s);
        if (!tend || tend->code != 0) {
            std::printf("headless show: the program alone failed\n");
            return;
        }
        alone.push_back(cpuSeconds(tend->usage));
    }
    const Spread c = spread(script), a = spread(alone), w = spread(wall);
    std::printf("headless show, snapshot at every key (%d runs; goal < 2 s of CPU):\n", runs);
    std::printf(
        "  scripts/storyboard (bash, faketime, talven): CPU %.3f s median (%.3f..%.3f), wall %.0f "
        "ms median\n",
        c.median, c.min, c.max, w.median);
    std::printf("  talven alone: CPU %.3f s median (%.3f..%.3f)\n", a.median, a.min, a.max);
}

bool shows(const Screenshot& shot, std::uint32_t colour) {
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == colour) return true;
    return false;
}

struct TitleTiming {
    double windowMs = 0;  // exec to the window mapped
    double before = 0;    // the last look without the title
    double shownMs = 0;   // the first look with it
    double lookMs = 0;    // longest interval between two looks
};

// Starts the lesson and looks at the window, as often as it can, until the title's light
// cyan is on it.
std::optional<TitleTiming> startToTitle(XServer& x, std::optional<ChildProcess>& show,
                                        unsigned long& window) {
    TitleTiming t;
    const auto t0 = Clock::now();
    show.emplace(startInWindow({TALVEN_BINARY}, scratch("window")));
    window = x.waitForWindow("Talven", 30s);
    if (!window) return std::nullopt;
    t.windowMs = ms(Clock::now() - t0);
    const auto area = x.area(window);
    if (!area) return std::nullopt;
    // The rows of "Lumenta" (picture rows 30 to 60) across the whole width.
    const Area strip{area->x, area->y + area->height * 30 / 200, area->width,
                     area->height * 30 / 200};
    auto last = Clock::now();
    while (Clock::now() - t0 < 30s) {
        const auto shot = x.grab(strip);
        const auto now = Clock::now();
        t.lookMs = std::max(t.lookMs, ms(now - last));
        last = now;
        if (shot && shows(*shot, palette[11])) {
            t.shownMs = ms(now - t0);
            return t;
        }
        t.before = ms(now - t0);
    }
    return std::nullopt;
}

// (b) Exec to the title, several times; the last run then waits at the title and plays the
// whole show.
void inTheWindow(int runs) {
    Xvfb xvfb;
    XServer x;
    if (!xvfb.running() || !x.connected()) {
        std::printf("window: Xvfb did not start\n");
        return;
    }
    std::vector<double> shown, mapped;
    double worstLook = 0, worstBracket = 0;
    std::optional<ChildProcess> show;
    unsigned long window = 0;
    for (int i = 0; i < runs; ++i) {
        const auto t = startToTitle(x, show, window);
        if (!t) {
            std::printf("window: no title on screen\n");
            return;
        }
        shown.push_back(t->shownMs);
        mapped.push_back(t->windowMs);
        worstLook = std::max(worstLook, t->lookMs);
        worstBracket = std::max(worstBracket, t->shownMs - t->before);
        if (i + 1 == runs) break;
        x.askToClose(window);
        show->wait(10s);
    }
    const Spread s = spread(shown), m = spread(mapped);
    std::printf("window, silent (SDL_AUDIODRIVER=dummy), Xvfb 1024x768:\n");
    std::printf(
        "  exec to title on screen (goal < 100 ms; %d runs): %.1f ms median (%.1f..%.1f); "
        "window mapped at %.1f ms median\n",
        runs, s.median, s.min, s.max, m.median);
    std::printf(
        "    precision: looks at most %.1f ms apart; the title came within the last %.1f ms "
        "before it was seen\n",
        worstLook, worstBracket);

    // Waiting at the title: half a second to settle, then five seconds counted.
    const pid_t pid = show->pid();
    std::this_thread::sleep_for(500ms);
    const auto cpu0 = procfigures::cpuSecondsFromStat(pid);
    const double ns0 = procfigures::cpuSecondsFromSchedstat(pid);
    const auto main0 = procfigures::mainThreadSwitches(pid),
               all0 = procfigures::allThreadSwitches(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(5s);
    const double secs = ms(Clock::now() - t0) / 1000;
    const auto cpu1 = procfigures::cpuSecondsFromStat(pid);
    const double ns1 = procfigures::cpuSecondsFromSchedstat(pid);
    const auto main1 = procfigures::mainThreadSwitches(pid),
               all1 = procfigures::allThreadSwitches(pid);
    const long hwm = procfigures::statusKb(pid, "VmHWM").value_or(-1);
    std::printf("  waiting at the title for %.2f s (threads: %d):\n", secs,
                procfigures::threadCount(pid));
    std::printf("    CPU from exec to the end of the wait: %.1f ms\n", 1e3 * ns1);
    std::printf(
        "    CPU (goal < 1%% of a core): %.3f%% from the threads' nanosecond counts, %.2f%% from "
        "utime+stime (ticks of %ld ms)\n",
        100 * (ns1 - ns0) / secs, cpu0 && cpu1 ? 100 * (*cpu1 - *cpu0) / secs : -1.0,
        1000 / ::sysconf(_SC_CLK_TCK));
    std::printf(
        "    wakeups (goal < 30/s): main thread %.1f voluntary/s (+%.1f involuntary/s); "
        "all threads %.1f voluntary/s (+%.1f involuntary/s)\n",
        (main1.voluntary - main0.voluntary) / secs, (main1.involuntary - main0.involuntary) / secs,
        (all1.voluntary - all0.voluntary) / secs, (all1.involuntary - all0.involuntary) / secs);
    std::printf("    peak memory VmHWM (goal < 30 MB): %ld kB\n", hwm);

    // The whole show with every key of the storyboard typed ahead: the sounds set its pace.
    const auto s0 = Clock::now();
    std::string keys;
    for (int i = 0; i < 26; ++i) keys += " x";
    xdotool("key --delay 5 --window " + std::to_string(window) + keys);
    const auto end = show->wait(300s);
    if (!end || !end->exited || end->code != 0 || show->output().empty()) {
        std::printf("  whole show: did not end with code 0 and the notice\n");
        return;
    }
    std::printf(
        "  whole show, 26 keys typed ahead at the title: %.1f s, CPU %.2f s over its life, "
        "peak memory (ru_maxrss) %ld kB\n",
        ms(Clock::now() - s0) / 1000, cpuSeconds(end->usage), end->usage.ru_maxrss);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    headlessShow(runs);
    inTheWindow(runs);
    fs::remove_all(fs::temp_directory_path() / ("bench-show-" + std::to_string(::getpid())));
    return 0;
}
