// The lesson on native Wayland, under a private headless compositor: its window opens on SDL's
// Wayland driver with the desktop entry's application id, shows the title pixel for pixel as
// the same window on X11 does, and its close ends the show with 0 and not a word.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "png_read.h"
#include "sway.h"
#include "temp_folder.h"
#include "window_picture.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

using namespace testsupport;
using namespace std::chrono_literals;

// 960x720 on both: the first window's size on a 1280x1024 screen.
constexpr int screenWidth = 1280, screenHeight = 1024;
constexpr Area firstWindow{0, 0, 960, 720};

// Looks with `grab` until the picture shown is the title, the program has ended or the limit
// has passed; the last look either way.
template <typename Grab>
std::optional<Screenshot> titleShown(Grab grab, ChildProcess& show, WindowPicture::Comparison& c) {
    const auto title = readIndexedPng(LUMENTA_GOLDEN_DIR "/storyboard/vga/0001.png");
    std::optional<Screenshot> last;
    const auto end = std::chrono::steady_clock::now() + screenLimit;
    while (std::chrono::steady_clock::now() < end && !show.wait(0ms)) {
        if (auto shot = grab()) {
            c = WindowPicture(*shot).compare(title);
            last = std::move(shot);
            if (c.mismatches == 0 && c.lit > 0) break;
        }
        std::this_thread::sleep_for(20ms);
    }
    return last;
}

TEST(TalvenOnWayland, ShowsTheTitleAsOnX11AndEndsWithZeroWhenClosed) {
    const TempFolder dir("talven-wayland");
    WindowPicture::Comparison seen;

    std::optional<Screenshot> onX11;
    {
        const Xvfb xvfb({}, {screenWidth, screenHeight, 96});
        ASSERT_TRUE(xvfb.running());
        ChildProcess show = startInWindow({TALVEN_BINARY}, dir.path(), {}, Input::terminal);
        XServer x;
        const unsigned long window = x.waitForWindow("Talven", startLimit);
        ASSERT_NE(window, 0u) << show.errors();
        onX11 = titleShown(
            [&] {
                const auto area = x.area(window);
                return area ? x.grab(*area) : std::nullopt;
            },
            show, seen);
        ASSERT_TRUE(onX11 && seen.mismatches == 0) << "on X11: " << seen.firstFew;
    }

    const Sway sway(screenWidth, screenHeight);
    ASSERT_TRUE(sway.running()) << "sway did not start";
    // The GL libraries that SDL's Wayland driver loads keep memory to the end, some of it
    // from drivers already unloaded, which no suppression can name: not the lesson's leaks.
    std::vector<std::string> env = sway.environment();
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    ChildProcess show = startInWindow({TALVEN_BINARY}, dir.path(), env, Input::terminal);
    const auto end = std::chrono::steady_clock::now() + startLimit;
    while (sway.tree().find(R"("app_id": "org.lumenta.Talven")") == std::string::npos &&
           std::chrono::steady_clock::now() < end && !show.wait(0ms))
        std::this_thread::sleep_for(20ms);
    ASSERT_NE(sway.tree().find(R"("app_id": "org.lumenta.Talven")"), std::string::npos)
        << "no window with the entry's application id; stderr: " << show.errors();
    const auto onWayland = titleShown([&] { return sway.grab(firstWindow); }, show, seen);
    ASSERT_TRUE(onWayland && seen.mismatches == 0)
        << "on Wayland: " << seen.mismatches << seen.firstFew << "; " << show.errors();
    ASSERT_EQ(onWayland->width, onX11->width);
    ASSERT_EQ(onWayland->height, onX11->height);
    EXPECT_TRUE(onWayland->rgb == onX11->rgb) << "the same title, drawn otherwise";

    ASSERT_TRUE(sway.command(R"([app_id="org.lumenta.Talven"] kill)"));
    const auto ending = show.wait(screenLimit);
    ASSERT_TRUE(ending) << "still running after its close";
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 0);
    EXPECT_EQ(show.errors(), "");
}

// A display named that refuses the window (a Wayland socket that is not there): SDL's reason
// on standard error, and the lesson's message says what failed, not that there is no display.
TEST(TalvenOnWayland, AWindowThatCannotOpenIsSaidSo) {
    const TempFolder dir("talven-wayland-refused");
    ChildProcess show =
        startInWindow({TALVEN_BINARY}, dir.path(),
                      {"WAYLAND_DISPLAY=wayland-none", "DISPLAY",
                       "XDG_RUNTIME_DIR=" + dir.path().string(), "SDL_VIDEODRIVER=wayland"},
                      Input::terminal);
    const auto ending = show.wait(screenLimit);
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 1);
    EXPECT_EQ(show.output(),
              "Graphics Initialization Error:  Graphics input or output error: no window could "
              "open on the display\n");
    EXPECT_TRUE(show.errors().starts_with("talven: no window could open: ")) << show.errors();
    EXPECT_GT(show.errors().size(), std::string("talven: no window could open: \n").size());
}

}  // namespace
