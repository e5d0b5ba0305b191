// The window host's figures, under a private X server (Xvfb):
//   - full-screen presents per second (every present a changed 640x200 picture, scaled);
//   - CPU and wakeups while waiting for a key, before and after a sound has played;
//   - peak memory (VmHWM) of a bare window, and with the audio device open;
//   - the time from the host's creation to the first picture on screen.
//
//   bench_window [seconds]     seconds per measurement (default 3)

#include <SDL.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/host/host.h"
#include "platform/host/window/window_testing.h"
#include "platform/host/window/window_host.h"
#include "platform/speaker/speaker_testing.h"
#include "palette.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

using testsupport::xdotool;

struct Picture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 200);
    platform::Surface surface{640, 200, pixels, testsupport::palette};
    void shift(int k) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>((i / 8 + k) % 16);
    }
};

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Context switches of each thread of the process, by thread id: each is a wakeup from a
// sleep or a preemption.
std::map<std::string, long> switchesByThread() {
    std::map<std::string, long> out;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return out;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                out[e->d_name] += std::stol(line.substr(line.find(':') + 1));
    }
    closedir(dir);
    return out;
}

// Wakeups between two samples, over the threads alive at the second (but `skip`).
long wakeups(const std::map<std::string, long>& before, const std::map<std::string, long>& after,
             const std::string& skip) {
    long total = 0;
    for (const auto& [tid, n] : after) {
        if (tid == skip) continue;
        const auto it = before.find(tid);
        total += n - (it == before.end() ? 0 : it->second);
    }
    return total;
}

long vmHwmKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Runs `body` in a child process, so that its peak memory is its own.
void inChild(void (*body)(double), double secs) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        body(secs);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

void presents(double secs) {
    Picture picture;
    auto display = platform::window::Display::open(picture.surface, "talven");
    if (!display) {
        std::printf("presents: no display\n");
        return;
    }
    SDL_Window* window = SDL_GetWindowFromID(display->windowId());
    for (const auto& [w, h] : {std::pair{920, 690}, std::pair{1024, 768}}) {
        SDL_SetWindowSize(window, w, h);
        SDL_PumpEvents();
        display->invalidate();
        int frames = 0;
        const double cpu0 = cpuSeconds(), t0 = seconds();
        while (seconds() - t0 < secs) {
            picture.shift(frames++);
            display->present();
            SDL_PumpEvents();
        }
        const double wall = seconds() - t0, cpu = cpuSeconds() - cpu0;
        std::printf("present %dx%d: %.0f presents/s, %.2f ms of CPU each\n", w, h, frames / wall,
                    1e3 * cpu / frames);
    }
}

// The host's key wait, ended by a key typed after `secs`. The wakeups are counted from half
// a second into the wait (a sound that has just ended has let go of the device by then) to
// just before the key, by a thread that itself wakes only at those two moments.
void keyWait(double secs, const char* what) {
    platform::keyQueue().clear();
    long counted = 0;
    double countedFor = 0;
    std::thread typist([&] {
        const std::string self = std::to_string(gettid());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto before = switchesByThread();
        const double t0 = seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(secs - 0.7));
        counted = wakeups(before, switchesByThread(), self);
        countedFor = seconds() - t0;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        xdotool("key a");
    });
    const double cpu0 = cpuSeconds(), t0 = seconds();
    platform::host().waitInput();
    const double wall = seconds() - t0, cpu = cpuSeconds() - cpu0;
    typist.join();
    std::printf("key wait, %s: %.3f%% of a core over %.1f s; %.1f wakeups/s once settled\n",
                what, 100 * cpu / wall, wall, counted / countedFor);
    platform::keyQueue().clear();
}

void waiting(double secs) {
    Picture picture;
    platform::setHost(platform::makeWindowHost("talven", console::screen(), speaker::playback()));
    if (!platform::host().openGraphics(picture.surface)) {
        std::printf("key wait: no display\n");
        return;
    }
    platform::Host& host = platform::host();
    host.waitUntil(host.clock().deadlineAfter(200));
    xdotool("windowfocus " + std::to_string(testsupport::XServer().findWindow("talven")));
    host.waitUntil(host.clock().deadlineAfter(100));
    keyWait(secs, "nothing played yet");
    speaker::sound(1000);
    host.waitUntil(host.clock().deadlineAfter(300));
    speaker::noSound();
    keyWait(secs, "after a sound");
    host.finish(0);
    platform::setHost(nullptr);
}

void memory(double) {
    const double t0 = seconds();
    Picture picture;
    platform::setHost(platform::makeWindowHost("talven", console::screen(), speaker::playback()));
    platform::Host& host = platform::host();
    if (!host.openGraphics(picture.surface)) {
        std::printf("memory: no display\n");
        return;
    }
    const double shown = seconds() - t0;
    host.waitUntil(host.clock().deadlineAfter(500));
    std::printf("bare window: VmHWM %ld kB; first picture %.1f ms after the host was made\n",
                vmHwmKb(), 1e3 * shown);
    speaker::sound(440);  // opens the audio device
    host.waitUntil(host.clock().deadlineAfter(300));
    speaker::noSound();
    host.waitUntil(host.clock().deadlineAfter(100));
    std::printf("window and audio device (%s): VmHWM %ld kB\n",
                SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none", vmHwmKb());
    host.finish(0);
    platform::setHost(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const double secs = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    testsupport::Xvfb xvfb;
    if (!xvfb.running()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    inChild(memory, secs);
    inChild(presents, secs);
    inChild(waiting, secs);
    return 0;
}
