// How large the window first opens on screens of every size and density, and how it scales the
// picture into any size: every picture pixel covers the same share of the window, so a
// one-pixel line keeps one weight wherever it lies, and none vanishes in a window smaller
// than the picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "palette.h"
#include "platform/host/window/window_testing.h"
#include "png_read.h"
#include "x_display.h"
#include "xvfb.h"

namespace platform::window {
namespace {

using testsupport::Screenshot;

// Every window pixel's shares add up to a whole one; every picture pixel gets as much of the
// window as every other (to 1/256 of a window pixel, the shares' unit), and a whole multiple
// shows each picture pixel unmixed.
TEST(AxisScale, EveryPicturePixelGetsTheSameShareOfTheWindow) {
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{640, 960},
                                                                   {640, 1280},
                                                                   {640, 427},
                                                                   {200, 720},
                                                                   {200, 960},
                                                                   {200, 320},
                                                                   {400, 651},
                                                                   {640, 160},
                                                                   {200, 200}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        const AxisScale axis(from, to);
        std::vector<int> total(std::size_t(from), 0);
        for (int i = 0; i < to; ++i) {
            int sum = 0;
            for (const auto& share : axis.of(i)) {
                ASSERT_GE(share.pixel, 0);
                ASSERT_LT(share.pixel, from);
                sum += share.weight;
                total[std::size_t(share.pixel)] += share.weight;
            }
            EXPECT_EQ(sum, AxisScale::whole) << "window pixel " << i;
            if (to % from == 0) {
                EXPECT_EQ(axis.of(i).size(), 1u);
            }
        }
        const double each = double(AxisScale::whole) * to / from;
        for (int p = 0; p < from; ++p) EXPECT_NEAR(total[std::size_t(p)], each, 2.0) << p;
        // The window pixels said to show picture pixel p are those that do.
        for (const int p : {0, from / 3, from - 1}) {
            const auto [first, last] = axis.showing(p, p + 1);
            for (int i = 0; i < to; ++i) {
                bool shows = false;
                for (const auto& share : axis.of(i)) shows = shows || share.pixel == p;
                EXPECT_EQ(shows, i >= first && i < last)
                    << "window pixel " << i << ", picture " << p;
            }
        }
    }
}

TEST(FirstWindowSize, FitsComfortablyAtAWholeMultipleWhereOneFits) {
    struct Case {
        PixelSize usable;
        PixelSize expected;
    };
    for (const Case& c : {
             Case{{3840, 2160}, {1920, 1440}},  // three times the picture's width
             Case{{2560, 1440}, {1280, 960}},
             Case{{1920, 1080}, {960, 720}},  // no multiple above 960 fits: that
             Case{{1280, 1024}, {960, 720}},
             Case{{1024, 768}, {869, 651}},  // smaller, where 960x720 does not fit
             Case{{800, 600}, {680, 510}},
         }) {
        SCOPED_TRACE(std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
        EXPECT_EQ(firstWindowSize(c.usable, 640), c.expected);
    }
}

// The first window on X servers of three sizes and two densities: the density changes
// nothing where the screen's pixels are counted, and a 4K screen gets three times the
// picture, not a quarter of its width.
TEST(FirstWindow, IsSizedForTheScreenItOpensOn) {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    std::vector<std::uint8_t> pixels(640 * 200, 1);
    const Surface surface{640, 200, pixels, testsupport::palette};
    struct Case {
        int width, height;
        PixelSize expected;
    };
    for (const Case& c : {Case{1280, 1024, {960, 720}}, Case{1920, 1080, {960, 720}},
                          Case{3840, 2160, {1920, 1440}}})
        for (const int dpi : {96, 192}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                         std::to_string(dpi) + " dpi");
            const testsupport::Xvfb xvfb({}, {c.width, c.height, dpi});
            ASSERT_TRUE(xvfb.running());
            auto display = Display::open(surface, "first", Display::Scaling::byServer);
            ASSERT_TRUE(display);
            testsupport::XServer x;
            const auto area = x.area(x.waitForWindow("first", std::chrono::seconds(10)));
            ASSERT_TRUE(area);
            EXPECT_EQ((PixelSize{area->width, area->height}), c.expected);
        }
}

class Strokes : public ::testing::Test {
protected:
    static inline std::unique_ptr<testsupport::Xvfb> xvfb;
    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        xvfb = std::make_unique<testsupport::Xvfb>(std::filesystem::path{},
                                                   testsupport::XvfbScreen{1600, 1200, 96});
    }
    static void TearDownTestSuite() { xvfb.reset(); }
};

// How much of a window pixel each crossing of a one-pixel line of the picture covers, across
// the line, in window pixels: the green channel of the window (255 in the title's cyan and
// green, 0 in its black) summed across where the line is.
struct Crossings {
    std::vector<double> weights;
    double faintest = 1;  // the least of each crossing's brightest window pixel, 0 to 1
};

// Across rows (`acrossRows`: upright lines crossing picture rows) or across columns (flat
// lines). A crossing counts where the window row (or column) through the middle of the
// picture row shows only picture rows in which the line crosses at the same place, alone.
Crossings crossings(const testsupport::IndexedImage& picture, const Screenshot& shot,
                    bool acrossRows) {
    Crossings out;
    const SDL_Rect t = fitFourByThree(shot.width, shot.height);
    const int along = acrossRows ? picture.height : picture.width;  // the lines' direction
    const int wide = acrossRows ? picture.width : picture.height;
    const int alongWindow = acrossRows ? t.h : t.w, wideWindow = acrossRows ? t.w : t.h;
    auto lit = [&](int a, int b) {  // picture pixel `b` across, on line `a` along
        if (b < 0 || b >= wide) return false;
        const int x = acrossRows ? b : a, y = acrossRows ? a : b;
        return picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0;
    };
    auto alone = [&](int a, int b) {
        return lit(a, b) && !lit(a, b - 1) && !lit(a, b + 1) && !lit(a, b - 2) && !lit(a, b + 2);
    };
    auto green = [&](int a, int b) {  // window pixel `b` across, on window line `a`
        const int x = t.x + (acrossRows ? b : a), y = t.y + (acrossRows ? a : b);
        return (shot.at(x, y) >> 8 & 0xFF) / 255.0;
    };
    for (int a = 0; a < along; ++a) {
        const int line = int((a + 0.5) * alongWindow / along);
        const int top = int(std::floor(double(line) * along / alongWindow));
        const int bottom = int(std::ceil(double(line + 1) * along / alongWindow));
        for (int b = 0; b < wide; ++b) {
            bool crosses = true;
            for (int p = top; p < bottom && crosses; ++p) crosses = alone(p, b);
            if (!crosses) continue;
            // The window pixels that show any of picture pixel b.
            const int from = int(std::floor(double(b) * wideWindow / wide));
            const int to = int(std::ceil(double(b + 1) * wideWindow / wide));
            double sum = 0, brightest = 0;
            for (int k = std::max(from, 0); k < std::min(to, wideWindow); ++k) {
                sum += green(line, k);
                brightest = std::max(brightest, green(line, k));
            }
            out.weights.push_back(sum);
            out.faintest = std::min(out.faintest, brightest);
        }
    }
    return out;
}

// The title at the first window's size on a large screen, at twice the picture's width (and
// 4.8 times its height), and in a tile smaller than the picture; scaled by the server or by
// us. Every crossing of a one-pixel line weighs what the scale says, within a twentieth.
TEST_F(Strokes, EveryOnePixelLineOfTheTitleKeepsOneWeightAtEverySize) {
    ASSERT_TRUE(xvfb->running());
    const auto title = testsupport::readIndexedPng(LUMENTA_GOLDEN_DIR "/storyboard/vga/0001.png");
    const Surface surface{title.width, title.height, title.pixels, testsupport::palette};
    testsupport::XServer x;
    for (const auto& [w, h] : {std::pair{960, 720}, std::pair{1280, 960}, std::pair{427, 320}})
        for (const auto scaling :
             {Display::Scaling::byServer, Display::Scaling::intoWindowSurface}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) +
                         (scaling == Display::Scaling::byServer ? " by the server" : " by us"));
            auto display = Display::open(surface, "strokes", scaling);
            ASSERT_TRUE(display);
            SDL_Window* window = SDL_GetWindowFromID(display->windowId());
            SDL_SetWindowPosition(window, 0, 0);
            SDL_SetWindowSize(window, w, h);
            for (int i = 0, shownW = 0, shownH = 0; i < 250; ++i) {
                SDL_PumpEvents();
                SDL_GetWindowSizeInPixels(window, &shownW, &shownH);
                if (shownW == w && shownH == h) break;
                SDL_WaitEventTimeout(nullptr, 20);
            }
            display->invalidate();
            display->present();
            display->settle();
            const auto area = x.area(x.findWindow("strokes"));
            ASSERT_TRUE(area);
            ASSERT_EQ(area->width, w);
            ASSERT_EQ(area->height, h);
            const auto shot = x.grab(*area);
            ASSERT_TRUE(shot);
            const SDL_Rect t = fitFourByThree(w, h);
            for (const bool acrossRows : {true, false}) {
                SCOPED_TRACE(acrossRows ? "upright lines" : "flat lines");
                const Crossings c = crossings(title, *shot, acrossRows);
                ASSERT_GT(c.weights.size(), 100u);
                const double each =
                    acrossRows ? double(t.w) / title.width : double(t.h) / title.height;
                int uneven = 0;
                for (const double weight : c.weights) uneven += std::abs(weight - each) > each / 20;
                EXPECT_EQ(uneven, 0)
                    << "of " << c.weights.size() << " crossings of " << each << " window pixels";
                // At least a third of a window pixel's brightness, where a window pixel
                // covers one and a half picture pixels.
                EXPECT_GT(c.faintest, 0.3);
            }
        }
}

}  // namespace
}  // namespace platform::window
