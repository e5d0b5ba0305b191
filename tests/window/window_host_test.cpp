#include "platform/host/window/window_host.h"
#include "platform/host/window/window_testing.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "palette.h"
#include "platform/console/console.h"
#include "platform/host/host.h"
#include "platform/speaker/speaker_testing.h"
#include "temp_folder.h"
#include "window_picture.h"
#include "x_display.h"
#include "xvfb.h"

namespace platform {
namespace {

using testsupport::palette;
using testsupport::Screenshot;
using testsupport::xdotool;

// A 640x200 picture: a white frame round sixteen stripes, 40 pixels each, of colours 15 down
// to 0, crossed by a light red band on rows 100 to 109.
struct TestPicture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 200);
    Surface surface{640, 200, pixels, palette};

    TestPicture() {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x)
                pixels[y * 640 + x] =
                    static_cast<std::uint8_t>(x == 0 || y == 0 || x == 639 || y == 199 ? 15
                                              : y >= 100 && y < 110                    ? 12
                                                                    : 15 - x / 40);
    }
};

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// Where the picture is on the screen: the extent of its white frame.
Box pictureBox(const Screenshot& s) {
    Box b{s.width, s.height, -1, -1};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) == 0xFFFFFF) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}

class WindowHostTest : public ::testing::Test {
protected:
    static inline std::unique_ptr<testsupport::Xvfb> xvfb;
    std::optional<testsupport::XServer> x;
    TestPicture picture;  // outlives the window, as the kit's surface does

    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        xvfb = std::make_unique<testsupport::Xvfb>();
    }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override {
        ASSERT_TRUE(xvfb->running()) << "Xvfb did not start";
        ::setenv("DISPLAY", xvfb->display().c_str(), 1);
        x.emplace();
        ASSERT_TRUE(x->connected());
        keyQueue().clear();
        speaker::reset();
        setHost(makeWindowHost({"talven"}, console::screen(), speaker::playback()));
    }
    void TearDown() override {
        host().finish(0);
        setHost(nullptr);
        keyQueue().clear();
        speaker::reset();
    }

    // Lets the host run (present, take events) for ms of program time.
    static void run(Millis ms) { host().waitUntil(host().clock().deadlineAfter(ms)); }

    // Runs the host until the key queue holds `count` codes, for at most two seconds.
    static std::vector<std::uint8_t> codes(std::size_t count) {
        for (int i = 0; i < 100 && keyQueue().size() < count; ++i) run(20);
        std::vector<std::uint8_t> out;
        while (auto c = keyQueue().pop()) out.push_back(*c);
        return out;
    }

    unsigned long openWindow() {
        EXPECT_TRUE(host().openGraphics(picture.surface));
        run(150);
        const unsigned long w = x->findWindow("talven");
        EXPECT_NE(w, 0u);
        return w;
    }
};

TEST_F(WindowHostTest, ShowsTheSurfaceAtFourByThreeInItsPalette) {
    openWindow();
    const auto shot = x->wholeScreen();
    ASSERT_TRUE(shot);
    const Box box = pictureBox(*shot);
    // 640x200 at 4:3: a pixel is 2.4 times taller than wide.
    EXPECT_EQ(box.width() * 3, box.height() * 4) << box.width() << "x" << box.height();
    ASSERT_GT(box.width(), 600);
    const double sx = box.width() / 640.0, sy = box.height() / 200.0;
    auto screenAt = [&](double col, double row) {
        return shot->at(box.x0 + static_cast<int>((col + 0.5) * sx),
                        box.y0 + static_cast<int>((row + 0.5) * sy));
    };
    for (int stripe = 0; stripe < 16; ++stripe)
        for (const int y : {20, 60, 150, 190})
            EXPECT_EQ(screenAt(stripe * 40 + 20, y), palette[15 - stripe])
                << "stripe " << stripe << " row " << y;
    // The band of ten rows is 36 screen rows high (give or take the rounding of a row).
    int bandRows = 0;
    for (int y = box.y0; y <= box.y1; ++y)
        bandRows += shot->at(box.x0 + box.width() / 2, y) == 0xFF5555;
    EXPECT_NEAR(bandRows, 10 * sy, 1.0);
}

TEST_F(WindowHostTest, ChangesArePresentedWhenTheProgramWaits) {
    openWindow();
    std::fill(picture.pixels.begin() + 640 * 50, picture.pixels.begin() + 640 * 60, 10);
    run(100);
    const auto shot = x->wholeScreen();
    ASSERT_TRUE(shot);
    const Box box = pictureBox(*shot);
    const int y = box.y0 + static_cast<int>(55.5 * box.height() / 200);
    EXPECT_EQ(shot->at(box.x0 + 300, y), 0x55FF55u);
}

using Scaling = window::Display::Scaling;

// The window gets only what changed: nothing at all for an unchanged frame, the changed
// rows otherwise, everything after a change of palette or a request to draw it again; and it
// shows the whole picture right after each, whoever scales it.
TEST_F(WindowHostTest, APresentSendsOnlyWhatChanged) {
    for (const Scaling scaling : {Scaling::byServer, Scaling::intoWindowSurface}) {
        SCOPED_TRACE(scaling == Scaling::byServer ? "scaled by the server" : "scaled by us");
        TestPicture fresh;  // changed by each round
        std::vector<std::uint32_t> colours(palette.begin(), palette.end());
        const Surface surface{640, 200, fresh.pixels, colours};
        auto display = window::Display::open(surface, "rows", scaling);
        ASSERT_TRUE(display);
        EXPECT_EQ(display->scaledByServer(), scaling == Scaling::byServer);
        auto shows = [&](int pictureX, int pictureY) {
            display->settle();
            const auto shot = x->wholeScreen();
            if (!shot) return 0xFFFFFFFFu;
            const Box box = pictureBox(*shot);
            return shot->at(box.x0 + static_cast<int>((pictureX + 0.5) * box.width() / 640),
                            box.y0 + static_cast<int>((pictureY + 0.5) * box.height() / 200));
        };
        EXPECT_TRUE(display->present());
        EXPECT_FALSE(display->present());
        std::fill(fresh.pixels.begin() + 640 * 50, fresh.pixels.begin() + 640 * 60, 10);
        EXPECT_TRUE(display->present());
        EXPECT_FALSE(display->present());
        EXPECT_EQ(shows(300, 55), 0x55FF55u);        // the changed rows
        EXPECT_EQ(shows(300, 45), palette[15 - 7]);  // the rows round them, as they were
        EXPECT_EQ(shows(300, 105), 0xFF5555u);
        colours[12] = 0x123456;
        EXPECT_TRUE(display->present());
        EXPECT_EQ(shows(300, 105), 0x123456u);
        EXPECT_EQ(shows(300, 55), 0x55FF55u);
        display->invalidate();
        EXPECT_TRUE(display->present());
        EXPECT_FALSE(display->present());
    }
}

// The server's scaling shows the pixels ours does, black round the picture included, at the
// window's first size and at sizes whose scale factors put pixel centres on pixel edges
// (920 = 640 x 23/16), the first size on a larger screen (960 x 720), or nowhere near a
// round ratio. A server computes in fixed point (or on a GPU): where a window pixel's centre
// lies within a hundredth of a pixel of a picture pixel's edge, either side will do. Every
// picture column and row differs from its neighbours, so an edge one pixel off anywhere
// else shows.
TEST_F(WindowHostTest, TheServerScalesAsWeDo) {
    std::vector<std::uint8_t> pixels(640 * 200);
    for (int row = 0; row < 200; ++row)
        for (int col = 0; col < 640; ++col)
            pixels[std::size_t(row * 640 + col)] = std::uint8_t((col + 5 * row) % 16);
    const Surface surface{640, 200, pixels, palette};
    auto shot = [&](Scaling scaling, int w, int h) -> std::optional<testsupport::Screenshot> {
        auto display = window::Display::open(surface, "pixels", scaling);
        if (!display || display->scaledByServer() != (scaling == Scaling::byServer))
            return std::nullopt;
        SDL_Window* window = SDL_GetWindowFromID(display->windowId());
        if (w > 0) {
            SDL_SetWindowPosition(window, 0, 0);  // all of it on the screen
            SDL_SetWindowSize(window, w, h);
        }
        // Until SDL has heard of the new size from the server (or two seconds have passed).
        for (int i = 0, shownW = 0, shownH = 0; i < 100; ++i) {
            SDL_PumpEvents();
            SDL_GetWindowSizeInPixels(window, &shownW, &shownH);
            if (w <= 0 || (shownW == w && shownH == h)) break;
            SDL_WaitEventTimeout(nullptr, 20);
        }
        display->invalidate();
        display->present();
        display->settle();
        const auto area = x->area(x->findWindow("pixels"));
        if (!area) return std::nullopt;
        return x->grab(*area);
    };
    // How near the centre of window pixel i (of `to`) lies to an edge of the `from` picture
    // pixels, in picture pixels.
    auto nearEdge = [](int i, int from, int to) {
        const double at = (i + 0.5) * from / to;
        return std::abs(at - std::round(at)) < 0.01;
    };
    for (const auto& [w, h] :
         {std::pair{0, 0}, std::pair{920, 690}, std::pair{701, 523}, std::pair{960, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto server = shot(Scaling::byServer, w, h);
        const auto ours = shot(Scaling::intoWindowSurface, w, h);
        ASSERT_TRUE(server && ours);
        ASSERT_EQ(server->width, ours->width);
        ASSERT_EQ(server->height, ours->height);
        const SDL_Rect t = window::fitFourByThree(ours->width, ours->height);
        int differing = 0;
        std::string first;
        for (int row = 0; row < ours->height; ++row)
            for (int col = 0; col < ours->width; ++col) {
                if (server->at(col, row) == ours->at(col, row)) continue;
                const bool inside = col >= t.x && col < t.x + t.w && row >= t.y && row < t.y + t.h;
                if (inside && (nearEdge(col - t.x, 640, t.w) || nearEdge(row - t.y, 200, t.h)))
                    continue;
                if (differing++ == 0) first = std::to_string(col) + "," + std::to_string(row);
            }
        EXPECT_EQ(differing, 0) << "pixels shown otherwise than ours, the first at " << first;
    }
}

TEST_F(WindowHostTest, KeysTypedInTheWindowArriveAsPcCodes) {
    const unsigned long w = openWindow();
    ASSERT_TRUE(xdotool("windowfocus " + std::to_string(w)));
    run(100);
    ASSERT_TRUE(xdotool("key --delay 20 a shift+b alt+q Up F12 Return Escape BackSpace Tab"));
    const std::vector<std::uint8_t> expected = {'a', 'B', 0, 16, 0, 72, 0, 134, 13, 27, 8, 9};
    EXPECT_EQ(codes(expected.size()), expected);
}

TEST_F(WindowHostTest, AltIsNotLeftHeldAfterTheWindowLosesFocusWithIt) {
    const unsigned long w = openWindow();
    ASSERT_TRUE(xdotool("windowfocus " + std::to_string(w)));
    run(100);
    // Alt goes down here, the focus moves away, Alt comes up elsewhere, the focus comes back.
    ASSERT_TRUE(xdotool("keydown alt"));
    run(50);
    ASSERT_TRUE(x->focusNothing());
    run(50);
    ASSERT_TRUE(xdotool("keyup alt"));
    ASSERT_TRUE(xdotool("windowfocus " + std::to_string(w)));
    run(100);
    ASSERT_TRUE(xdotool("key q"));
    EXPECT_EQ(codes(1), std::vector<std::uint8_t>{'q'});
}

// There is no window manager on the test's server: the window takes the whole screen itself,
// shows the whole picture letterboxed there, and gives the screen back.
TEST_F(WindowHostTest, AltEnterTogglesFullScreen) {
    const unsigned long w = openWindow();
    ASSERT_TRUE(xdotool("windowfocus " + std::to_string(w)));
    run(100);
    const auto before = x->area(w);
    ASSERT_TRUE(before);
    const auto screen = x->wholeScreen();
    ASSERT_TRUE(screen);
    const testsupport::IndexedImage expected{640, 200, picture.pixels};
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full screen" : "and back");
        ASSERT_TRUE(xdotool("key alt+Return"));
        const testsupport::Area wanted =
            full ? testsupport::Area{0, 0, screen->width, screen->height} : *before;
        auto there = [&] {
            const auto area = x->area(w);
            return area && area->x == wanted.x && area->y == wanted.y &&
                   area->width == wanted.width && area->height == wanted.height;
        };
        // Until the window is there (or ten seconds have passed), then a present.
        for (int i = 0; i < 500 && !there(); ++i) run(20);
        ASSERT_TRUE(there());
        run(100);
        const auto shot = x->grab(wanted);
        ASSERT_TRUE(shot);
        const auto seen = testsupport::WindowPicture(*shot).compare(expected);
        EXPECT_EQ(seen.mismatches, 0) << seen.firstFew;
    }
    EXPECT_TRUE(keyQueue().empty());  // the toggle is the window's, not the program's
}

// A window manager that does not carry a full-screen request out (here one that only says
// it is there): SDL believes the window has the screen's size while it keeps its own. The
// picture must fill the window it really has, whole, whoever scales it, and again once the
// request is taken back.
TEST_F(WindowHostTest, AFullScreenRequestThatNobodyCarriesOutKeepsThePictureWhole) {
    ASSERT_TRUE(x->pretendAWindowManager(true));
    const testsupport::IndexedImage expected{640, 200, picture.pixels};
    for (const Scaling scaling : {Scaling::byServer, Scaling::intoWindowSurface}) {
        SCOPED_TRACE(scaling == Scaling::byServer ? "scaled by the server" : "scaled by us");
        auto display = window::Display::open(picture.surface, "whole", scaling);
        ASSERT_TRUE(display);
        ASSERT_EQ(display->scaledByServer(), scaling == Scaling::byServer);
        const unsigned long w = x->findWindow("whole");
        const auto before = x->area(w);
        ASSERT_TRUE(before);
        for (int toggle = 0; toggle < 2; ++toggle) {
            SCOPED_TRACE(toggle == 0 ? "full screen asked for" : "and taken back");
            display->toggleFullScreen();
            SDL_PumpEvents();
            display->present();
            display->settle();
            const auto area = x->area(w);
            ASSERT_TRUE(area);
            EXPECT_EQ(area->width, before->width);  // nobody carried the request out
            EXPECT_EQ(area->height, before->height);
            const auto shot = x->grab(*area);
            ASSERT_TRUE(shot);
            const auto seen = testsupport::WindowPicture(*shot).compare(expected);
            EXPECT_EQ(seen.mismatches, 0) << seen.firstFew;
        }
    }
    x->pretendAWindowManager(false);
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
    const unsigned long w = openWindow();
    ASSERT_TRUE(x->askToClose(w));
    // Wherever the program waits: a key wait here, a siren's holds in the next test.
    try {
        host().waitInput();
        ADD_FAILURE() << "the key wait went on";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(WindowHostTest, ClosingTheWindowDuringASoundEndsAtOnce) {
    const unsigned long w = openWindow();
    speaker::sound(1354);
    const Millis start = host().clock().now();
    std::optional<int> code;
    try {
        for (int i = 0; i < 2500; ++i) {
            if (i == 10) x->askToClose(w);
            run(2);
        }
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_LT(host().clock().now() - start, 1000);
}

TEST_F(WindowHostTest, WithoutADisplayGraphicsDoNotOpen) {
    ::unsetenv("DISPLAY");
    EXPECT_FALSE(host().openGraphics(picture.surface));
    host().closeGraphics();
    run(5);  // the host goes on working without a window
    host().poll();
    ::setenv("DISPLAY", xvfb->display().c_str(), 1);
}

// SDL's disk driver recording what the audio device is given, for a host made anew.
struct Recording {
    testsupport::TempFolder folder{"window-host-audio"};
    std::string file = (folder.path() / "audio.raw").string();
    Recording() {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "10", 1);
        setHost(makeWindowHost({"talven"}, console::screen(), speaker::playback()));
    }
    ~Recording() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // A device starved for a quarter of a second is set back on the real clock, as it must be
    // to keep the sound with the picture; lengths to the sample hold only where it kept up.
    bool keptUp() const { return platform::window::audioCatchUps() == catchUpsBefore; }
    int catchUpsBefore = platform::window::audioCatchUps();
};

// A tone of `hz` for `ms` of program time.
void tone(int hz, Millis ms) {
    speaker::sound(hz);
    host().waitUntil(host().clock().deadlineAfter(ms));
    speaker::noSound();
}

// The sounding stretches of what SDL's disk driver recorded (since the device last opened):
// the first and last sample of each.
std::vector<std::pair<std::size_t, std::size_t>> soundingRuns(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < 1e-3f) continue;
        if (runs.empty() || i > runs.back().second + 200)
            runs.emplace_back(i, i);
        else
            runs.back().second = i;
    }
    return runs;
}

// The audio path end to end: SDL's disk driver records what the device was given.
TEST_F(WindowHostTest, TonesPlayForExactlyTheirStampedLength) {
    const Recording recording;
    openWindow();
    tone(1000, 100);
    run(50);
    tone(1500, 100);
    run(300);
    host().finish(0);
    if (!recording.keptUp())
        GTEST_SKIP() << "the audio device fell behind the real clock and caught up: the machine is "
                        "too busy to time "
                        "tones to the sample";
    const auto runs = soundingRuns(recording.file);
    // Each as long as its stamps say, and the second after the first by as much.
    const auto tones = speaker::timeline();
    ASSERT_EQ(tones.size(), 4u);
    ASSERT_EQ(runs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const std::int64_t stamped =
            platform::SoundStream::sampleAt(tones[2 * i + 1].at - tones[2 * i].at);
        const auto length = static_cast<std::int64_t>(runs[i].second - runs[i].first + 1);
        EXPECT_GE(length, stamped - 2) << "tone " << i;   // its first samples fade in
        EXPECT_LE(length, stamped + 48) << "tone " << i;  // and it fades out after its end
    }
    EXPECT_EQ(static_cast<std::int64_t>(runs[1].first - runs[0].first),
              platform::SoundStream::sampleAt(tones[2].at - tones[0].at));
}

// Waiting for a key after a sound, the audio subsystem is stopped, and with it any thread of
// its driver (ALSA's looks for cards ten times a second); the key brings it back for the next
// tone, which plays whole.
TEST_F(WindowHostTest, AKeyWaitAfterASoundStopsTheAudioAndTheNextToneIsWhole) {
    const Recording recording;
    const unsigned long w = openWindow();
    ASSERT_TRUE(xdotool("windowfocus " + std::to_string(w)));
    tone(1000, 100);
    ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    std::atomic<bool> stopped{false};
    std::thread typist([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(stopped = SDL_WasInit(SDL_INIT_AUDIO) == 0) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        xdotool("key a");
    });
    host().waitInput();
    typist.join();
    EXPECT_TRUE(stopped);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // ready again before the next tone
    keyQueue().clear();
    tone(1500, 100);
    run(300);
    host().finish(0);
    if (!recording.keptUp())
        GTEST_SKIP() << "the audio device fell behind the real clock: too busy to time tones";
    // The device opened anew records the second tone alone, from its first sample.
    const auto runs = soundingRuns(recording.file);
    const auto tones = speaker::timeline();
    ASSERT_EQ(tones.size(), 4u);
    ASSERT_EQ(runs.size(), 1u);
    const std::int64_t stamped = platform::SoundStream::sampleAt(tones[3].at - tones[2].at);
    const auto length = static_cast<std::int64_t>(runs[0].second - runs[0].first + 1);
    EXPECT_GE(length, stamped - 2);
    EXPECT_LE(length, stamped + 48);
}

}  // namespace
}  // namespace platform
