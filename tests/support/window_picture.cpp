/*
 * Checks a screenshot of a window against the picture that the window should show at 4:3. The
 * constructor works out where the picture lies, and the other methods map coordinates from that
 * place. compare() goes from each window pixel to the picture pixels it may show, while share()
 * goes from a picture rectangle to the window pixels that cover it. watchWindow() takes screenshot
 * after screenshot and hands each to the caller's test. A WindowPicture refers to its screenshot
 * without copying it, so the screenshot must outlive it.
 */
#include "window_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <thread>

namespace testsupport {
namespace {

constexpr int pictureWidth = 640, pictureHeight = 200;

// The picture pixels that window pixel `i` of `span` window pixels may show along one axis:
// the one under its centre, and the neighbour across an edge closer than half a pixel (the
// window pixel straddles that edge, and may mix the two).
struct Choices {
    int first, last;
};
Choices choices(int i, int span, int pixels) {
    const double at = (i + 0.5) * pixels / span;
    // The small addition makes an exact tie count as straddling. With 1280 window pixels for 640
    // picture pixels, `i` = 1 gives `at` 0.75 and `half` just over 0.25, so picture pixels 0 and 1
    // are both allowed.
    const double half = 0.5 * pixels / span + 1e-6;
    const int under = int(at);
    const double frac = at - under;
    // The clamps keep the outermost window pixels from choosing a neighbour beyond the picture.
    return {std::max(0, frac < half ? under - 1 : under),
            std::min(pixels - 1, frac > 1 - half ? under + 1 : under)};
}

}  // namespace

WindowPicture::WindowPicture(const Screenshot& window) : shot_(window) {
    // The tighter side decides: a 1000x600 window gives a width of 800 and a height of 600, with
    // 100 black columns on the left and on the right.
    width_ = std::min(window.width, window.height * 4 / 3);
    height_ = std::min(window.height, width_ * 3 / 4);
    x0_ = (window.width - width_) / 2;
    y0_ = (window.height - height_) / 2;
}

WindowPicture::Comparison WindowPicture::compare(const IndexedImage& picture) const {
    Comparison c;
    auto expected = [&](int px, int py) {
        return palette[picture.pixels[std::size_t(py) * picture.width + px] & 15];
    };
    for (int y = 0; y < shot_.height; ++y)
        for (int x = 0; x < shot_.width; ++x) {
            const std::uint32_t seen = shot_.at(x, y);
            const int wx = x - x0_, wy = y - y0_;
            bool fits = false;
            if (wx < 0 || wy < 0 || wx >= width_ || wy >= height_) {
                fits = seen == 0;  // the border round the picture
            } else {
                const Choices cx = choices(wx, width_, picture.width);
                const Choices cy = choices(wy, height_, picture.height);
                // One of them, or a mix of them: each channel within theirs.
                std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
                // The loops stop at an exact match, which leaves `low` and `high` incomplete; they
                // are used only when nothing matched.
                for (int py = cy.first; py <= cy.last && !fits; ++py)
                    for (int px = cx.first; px <= cx.last && !fits; ++px) {
                        const std::uint32_t colour = expected(px, py);
                        fits = colour == seen;
                        for (int i = 0; i < 3; ++i) {
                            const int v = int(colour >> (16 - 8 * i) & 0xFF);
                            low[std::size_t(i)] = std::min(low[std::size_t(i)], v);
                            high[std::size_t(i)] = std::max(high[std::size_t(i)], v);
                        }
                    }
                // With one candidate there is nothing to mix, so only its exact colour passes.
                const bool single = cx.first == cx.last && cy.first == cy.last;
                for (int i = 0; i < 3 && !fits && !single; ++i) {
                    const int v = int(seen >> (16 - 8 * i) & 0xFF);
                    // One level of slack on each side allows for rounding in the mix. Between
                    // 000000 and AA0000, a seen 550000 fits, but 550200 does not, as its green 2
                    // is above 0 + 1. `fits` turns true only once the third channel has passed.
                    if (v < low[std::size_t(i)] - 1 || v > high[std::size_t(i)] + 1) break;
                    fits = i == 2;
                }
            }
            if (fits) {
                c.lit += seen != 0;
                continue;
            }
            // Every mismatch is counted, but only the first five are written out.
            if (++c.mismatches <= 5) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d,%d)=%06X", x, y, seen);
                c.firstFew += line;
            }
        }
    return c;
}

double WindowPicture::share(const PictureRect& rect, std::uint32_t colour) const {
    auto windowX = [&](int px) {
        return x0_ + int(std::lround(double(px) * width_ / pictureWidth));
    };
    auto windowY = [&](int py) {
        return y0_ + int(std::lround(double(py) * height_ / pictureHeight));
    };
    long all = 0, matching = 0;
    // The end is where the next picture pixel starts, so adjoining rectangles neither overlap nor
    // leave a gap. With the picture 1280 wide at x0_ 0, columns 0 to 7 cover window pixels 0 to
    // 15.
    for (int y = windowY(rect.top); y < windowY(rect.bottom + 1) && y < shot_.height; ++y)
        for (int x = windowX(rect.left); x < windowX(rect.right + 1) && x < shot_.width; ++x) {
            ++all;
            matching += shot_.at(x, y) == colour;
        }
    // A rectangle that covers no window pixel gives 0 instead of a division by zero.
    return all ? double(matching) / all : 0.0;
}

bool watchWindow(XServer& x, unsigned long window, ChildProcess& program,
                 std::chrono::milliseconds limit,
                 const std::function<bool(const WindowPicture&)>& shows, Screenshot& last) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The first look comes before the checks of time and program, so even a limit of zero gets
    // one.
    do {
        const auto area = x.area(window);
        if (auto shot = area ? x.grab(*area) : std::nullopt) {
            if (shows(WindowPicture(*shot))) return true;
            // Moved only now, because the WindowPicture given to `shows` refers to this shot.
            last = std::move(*shot);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end && !program.wait(std::chrono::milliseconds(0)));
    return false;
}

}  // namespace testsupport
