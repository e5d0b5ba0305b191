// Each of the lesson's sounds played against the real clock, in-process: how long it lasts
// against its nominal time, and how much of a core it costs while it plays.
//
//   bench_sounds [repeats]            a real clock and no audio device
//   bench_sounds --window [repeats]   the window host, with its SDL audio device (needs a
//                                     display: run it under xvfb-run)

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>
#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/machine/machine.h"
#include "platform/speaker/speaker_testing.h"
#include "talven/shell/shell_testing.h"

#include "platform/host/window/window_host.h"
#include "tools/offscreen/offscreen_host.h"

namespace {

// The real clock without any device: holds sleep to their deadlines, nothing is played.
using ClockOnlyHost = tools::OffscreenHost<platform::RealClock>;

double wallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Sound {
    const char* name;
    void (*play)();
    double nominalMs;
    void (*repaint)();  // the drawing the sound waits for, timed apart; nullptr: none
};

const Sound sounds[] = {
    {"openingSweep", talven::openingSweep, 4800, talven::revealPage},
    {"closingSweep", talven::closingSweep, 4800, talven::wipePage},
    {"slideChime", talven::slideChime, 1400, nullptr},
};

// The median of a few runs of the repaint alone.
double repaintMs(void (*repaint)()) {
    if (!repaint) return 0;
    double best[5];
    for (double& b : best) {
        const double t0 = wallMs();
        repaint();
        b = wallMs() - t0;
    }
    std::sort(std::begin(best), std::end(best));
    return best[2];
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    int repeats = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            window = true;
        else
            repeats = std::max(1, std::atoi(argv[i]));
    }

    std::optional<platform::Machine> machine;
    if (window) {
        machine.emplace(
            platform::makeWindowHost({"talven"}, console::screen(), speaker::playback()));
    } else {
        machine.emplace(std::make_unique<ClockOnlyHost>());
    }

    try {
        talven::registerGraphics();
        talven::startGraphics();
        talven::setColourRoles();
        talven::drawPageFrame();
        talven::drawStand();
    } catch (const platform::ProgramExit& e) {
        std::fprintf(stderr, "graphics start-up failed (exit code %d)\n", e.code);
        return 1;
    }

    std::printf("%-13s %9s %10s %10s %9s %11s %7s\n", "sound", "nominal", "measured", "-repaint",
                "ratio", "worst dev", "cpu");

    for (const auto& s : sounds) {
        const double repaint = repaintMs(s.repaint);
        double totalWall = 0, totalCpu = 0, worst = 0;
        for (int r = 0; r < repeats; ++r) {
            const double w0 = wallMs(), c0 = cpuMs();
            s.play();
            const double wall = wallMs() - w0, cpu = cpuMs() - c0;
            totalWall += wall;
            totalCpu += cpu;
            worst = std::max(worst, std::abs((wall - repaint) / s.nominalMs - 1));
            console::delay(100);  // a pause between runs, as the show has its key waits
        }
        const double wall = totalWall / repeats;
        std::printf("%-13s %7.0fms %8.1fms %8.1fms %9.5f %10.3f%% %6.2f%%\n", s.name, s.nominalMs,
                    wall, wall - repaint, (wall - repaint) / s.nominalMs, worst * 100,
                    100 * totalCpu / totalWall);
    }
    if (window) {
        // Asked at the end: the host opens the device only while there is something to play.
        const char* driver = SDL_GetCurrentAudioDriver();
        std::printf("host: window, SDL audio driver: %s\n", driver ? driver : "none opened");
    } else {
        std::printf("host: real clock, no audio device\n");
    }
    graph::closeGraph();
    platform::host().finish(0);
    machine.reset();
    return 0;
}
