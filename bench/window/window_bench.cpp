// The window host's figures, under a private X server (Xvfb):
//   - the time of a present (of a changed 640x200 picture, of one changed row, of none), paced
//     as the host presents, and until the server has drawn it; presents back to back;
//   - CPU and wakeups while waiting for a key, before and after a sound has played, with the
//     audio driver of SDL_AUDIODRIVER (dummy if unset) and with ALSA on a null device;
//   - peak memory (VmHWM) of a bare window, and with the audio device open;
//   - the time from the host's creation to the first picture on screen;
//   - the time from starting talven to the title's first pixels on the screen, beside the same
//     for bare_window (a bare SDL2 window showing one texture), in alternate starts.
//
//   bench_window [seconds [program]]   seconds per measurement (default 3); the program
//                                      whose start-up is timed (default this build's talven)

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "palette.h"
#include "platform/console/console.h"
#include "platform/host/host.h"
#include "platform/host/window/window_host.h"
#include "platform/host/window/window_testing.h"
#include "platform/machine/machine.h"
#include "platform/speaker/speaker_testing.h"
#include "temp_folder.h"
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Presents of the whole picture changed, of one row changed, and of nothing changed, at
// the window's first size (960x720 on a large enough screen) and at 1024x768, scaled by the
// X server and scaled by us into SDL's window surface. Paced as the host presents, at most
// once a display refresh, each followed by the wait the host does before it sleeps: the
// median wall time of the present alone, its mean CPU time, and the median time until the
// server had drawn it all. Then presents of the whole picture back to back, which the
// server's pace bounds.
void presents(double secs) {
    using Scaling = platform::window::Display::Scaling;
    for (const Scaling scaling : {Scaling::byServer, Scaling::intoWindowSurface}) {
        Picture picture;
        auto display = platform::window::Display::open(picture.surface, "talven", scaling);
        if (!display) {
            std::printf("presents: no display\n");
            return;
        }
        const char* how =
            display->scaledByServer() ? "scaled by the server" : "scaled into the window surface";
        SDL_Window* window = SDL_GetWindowFromID(display->windowId());
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const auto refresh = std::chrono::milliseconds(display->refreshMs());
        for (const auto& [width, height] : {std::pair{w, h}, std::pair{1024, 768}}) {
            SDL_SetWindowSize(window, width, height);
            SDL_PumpEvents();
            display->invalidate();
            display->present();
            display->settle();
            struct Case {
                const char* what;
                void (*change)(Picture&, int);
            };
            const Case cases[] = {
                {"whole picture changed", [](Picture& p, int k) { p.shift(k); }},
                {"one row changed",
                 [](Picture& p, int k) { p.pixels[100 * 640 + 7] = std::uint8_t(k & 15); }},
                {"nothing changed", [](Picture&, int) {}},
            };
            for (const auto& c : cases) {
                std::vector<double> walls, shown;
                double cpu = 0;
                const double t0 = seconds();
                auto tick = std::chrono::steady_clock::now();
                while (seconds() - t0 < secs / 2) {
                    c.change(picture, int(walls.size()) + 1);
                    const double cpu0 = cpuSeconds(), wall0 = seconds();
                    display->present();
                    const double wall1 = seconds();
                    cpu += cpuSeconds() - cpu0;
                    display->settle();
                    walls.push_back(wall1 - wall0);
                    shown.push_back(seconds() - wall0);
                    SDL_PumpEvents();
                    tick += refresh;
                    std::this_thread::sleep_until(tick);
                }
                std::printf(
                    "present %dx%d (%s), %s: %.1f us (%.1f us of CPU); all at the "
                    "server %.1f us after it began; %zu presents\n",
                    width, height, how, c.what, 1e6 * median(walls),
                    1e6 * cpu / double(walls.size()), 1e6 * median(shown), walls.size());
            }
            int frames = 0;
            const double t0 = seconds();
            while (seconds() - t0 < secs / 6) {
                picture.shift(++frames);
                display->present();
                SDL_PumpEvents();
            }
            display->settle();
            std::printf("present %dx%d (%s), whole picture changed, back to back: %.1f us each\n",
                        width, height, how, 1e6 * (seconds() - t0) / frames);
        }
    }
}

// The host's key wait, ended by a key typed after `secs`. The wakeups are counted from a
// second into the wait (a sound that has just ended has let go of the device by then: the
// wait looks at it every 50 ms, and lets it go 250 ms after it fell silent) to just before
// the key, by a thread that itself wakes only at those two moments.
void keyWait(double secs, const char* what) {
    platform::keyQueue().clear();
    long counted = 0;
    double countedFor = 0;
    std::thread typist([&] {
        const std::string self = std::to_string(gettid());
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const auto before = switchesByThread();
        const double t0 = seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(secs - 1.2));
        counted = wakeups(before, switchesByThread(), self);
        countedFor = seconds() - t0;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        xdotool("key a");
    });
    const double cpu0 = cpuSeconds(), t0 = seconds();
    platform::host().waitInput();
    const double wall = seconds() - t0, cpu = cpuSeconds() - cpu0;
    typist.join();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::printf(
        "key wait, %s (audio: %s): %.3f%% of a core over %.1f s; %.1f wakeups/s once "
        "settled\n",
        what, driver ? driver : "SDL's choice", 100 * cpu / wall, wall, counted / countedFor);
    platform::keyQueue().clear();
}

void waiting(double secs) {
    Picture picture;
    const platform::Machine machine(
        platform::makeWindowHost({"talven"}, console::screen(), speaker::playback()));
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
}

void memory(double) {
    const double t0 = seconds();
    Picture picture;
    const platform::Machine machine(
        platform::makeWindowHost({"talven"}, console::screen(), speaker::playback()));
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
}

// The private server's screen, read from the file it keeps it in (an X window dump: a
// header of big-endian 32-bit fields, the colour map, then the pixels), without asking the
// server anything: looking costs the program being timed nothing.
class ScreenFile {
public:
    explicit ScreenFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0) ::close(fd);
            return;
        }
        void* map = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED) return;
        data_ = static_cast<const std::uint8_t*>(map);
        size_ = std::size_t(st.st_size);
        auto field = [&](int i) {
            const std::uint8_t* f = data_ + 4 * i;
            return std::size_t(f[0]) << 24 | std::size_t(f[1]) << 16 | std::size_t(f[2]) << 8 |
                   f[3];
        };
        const std::size_t offset = field(0) + 12 * field(19);  // header, then the colours
        height_ = field(5);
        stride_ = field(12);
        if (field(11) != 32 || offset + height_ * stride_ > size_) return;
        pixels_ = data_ + offset;
    }
    ~ScreenFile() {
        if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
    ScreenFile(const ScreenFile&) = delete;
    ScreenFile& operator=(const ScreenFile&) = delete;

    bool readable() const { return pixels_ != nullptr; }
    std::vector<std::uint8_t> copy() const { return {pixels_, pixels_ + height_ * stride_}; }
    // Whether a pixel that is not black shows where `before` had something else. Every other
    // row is enough: a picture row is at least three window rows high.
    bool newContent(const std::vector<std::uint8_t>& before) const {
        for (std::size_t y = 0; y < height_; y += 2)
            for (std::size_t x = y * stride_; x < (y + 1) * stride_; x += 4) {
                std::uint32_t p, q;
                std::memcpy(&p, pixels_ + x, 4);
                std::memcpy(&q, before.data() + x, 4);
                if ((p & 0xFFFFFF) != 0 && p != q) return true;
            }
        return false;
    }
    bool same(const std::vector<std::uint8_t>& before) const {
        return std::memcmp(pixels_, before.data(), before.size()) == 0;
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    const std::uint8_t* pixels_ = nullptr;
    std::size_t height_ = 0, stride_ = 0;
};

// Milliseconds from starting `argv` to its first pixels of content on the screen; nothing
// if they did not come within five seconds. The program is ended, and its window gone,
// before this returns.
std::optional<double> firstPixels(const ScreenFile& screen, const std::vector<std::string>& argv,
                                  const std::filesystem::path& output) {
    const auto before = screen.copy();
    const double t0 = seconds();
    std::optional<double> shown;
    {
        testsupport::ChildProcess program = testsupport::startInWindow(argv, output);
        while (seconds() - t0 < 5) {
            if (screen.newContent(before)) {
                shown = 1e3 * (seconds() - t0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    for (const double t1 = seconds(); !screen.same(before) && seconds() - t1 < 5;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return shown;
}

// talven's title and the bare window, started in turn, `rounds` times each.
void startUp(const ScreenFile& screen, const std::string& talvenPath, int rounds) {
    testsupport::TempFolder output("bench-window-start");
    xdotool("mousemove 0 0");  // the pointer out of the windows' way
    std::vector<double> talven, bare;
    for (int i = 0; i < rounds; ++i) {
        if (const auto t = firstPixels(screen, {talvenPath}, output.path())) talven.push_back(*t);
        if (const auto t = firstPixels(screen, {LUMENTA_BARE_WINDOW, "920", "690"}, output.path()))
            bare.push_back(*t);
    }
    auto list = [](const std::vector<double>& v) {
        std::string s;
        for (double t : v) s += " " + std::to_string(std::lround(t * 10) / 10.0).substr(0, 5);
        return s;
    };
    std::printf("start to first pixels, talven's title: median %.1f ms of%s\n", median(talven),
                list(talven).c_str());
    std::printf("start to first pixels, bare SDL2 window: median %.1f ms of%s\n", median(bare),
                list(bare).c_str());
    if (!bare.empty() && !talven.empty())
        std::printf("start-up ratio, talven / bare: %.2f\n", median(talven) / median(bare));
}

}  // namespace

int main(int argc, char** argv) {
    const double secs = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    testsupport::TempFolder framebuffer("bench-window-screen");
    testsupport::Xvfb xvfb(framebuffer.path());
    if (!xvfb.running()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    inChild(memory, secs);
    inChild(presents, secs);
    inChild(waiting, secs);
    {
        // Again through ALSA, its default device a null one: SDL's ALSA driver has a thread
        // of its own for as long as its subsystem runs.
        const testsupport::TempFolder alsa("bench-window-alsa");
        const std::string config = (alsa.path() / "asound.conf").string();
        std::ofstream(config) << "pcm.!default { type null }\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        const std::string driver = std::getenv("SDL_AUDIODRIVER");
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        inChild(waiting, secs);
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        unsetenv("ALSA_CONFIG_PATH");
    }
    const ScreenFile screen(xvfb.screenFile());
    if (screen.readable())
        startUp(screen, argc > 2 ? argv[2] : LUMENTA_TALVEN, 15);
    else
        std::printf("start-up: the server's screen file cannot be read\n");
    return 0;
}
