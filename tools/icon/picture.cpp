// The banknote drawn by the show's own routine, on a host that keeps the page once it is drawn.
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/graph/graph.h"
#include "platform/machine/machine.h"
#include "talven/shell/shell.h"
#include "talven/slides/slides.h"
#include "tools/icon/icon.h"
#include "tools/offscreen/offscreen_host.h"

namespace icon {
namespace {

// The background that can be reached from the page's edge without crossing a drawn pixel.
std::vector<bool> outside(const platform::Surface& s) {
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * s.width + x; };
    std::vector<bool> seen(s.pixels.size(), false);
    std::deque<std::pair<int, int>> todo;
    // Queues a pixel only if it is on the page, unseen and colour index 0. Marking it here, not
    // when it leaves the queue, keeps a pixel from being queued twice.
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
        if (seen[at(x, y)] || s.pixels[at(x, y)] != 0) return;
        seen[at(x, y)] = true;
        todo.emplace_back(x, y);
    };
    // Every border pixel is a seed, since a drawing that touches the edge can split the background
    // into separate parts.
    for (int x = 0; x < s.width; ++x) visit(x, 0), visit(x, s.height - 1);
    for (int y = 0; y < s.height; ++y) visit(0, y), visit(s.width - 1, y);
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        // Four neighbours, no diagonals: an outline whose pixels meet only at corners still holds
        // the fill out, and index 0 areas it encloses stay part of the picture.
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    return seen;
}

}  // namespace

Picture drawBanknote() {
    // Declared out here so that the machine outlives the key wait and the surface can still be
    // read.
    std::optional<platform::Machine> machine;
    if (!tools::drawUntilKeyWait(machine, {talven::registerGraphics, talven::startGraphics,
                                           talven::setColourRoles, talven::drawBanknote}))
        throw std::runtime_error("the banknote routine did not wait for a key");
    const platform::Surface& s = *graph::screenSurface();
    const std::vector<bool> background = outside(s);

    // An empty box to start with: right stays -1 unless some pixel is not background.
    int left = s.width, top = s.height, right = -1, bottom = -1;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (!background[static_cast<std::size_t>(y) * s.width + x]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) throw std::runtime_error("the banknote routine drew nothing");

    Picture p;
    // Both edges are inclusive: columns 10 to 19 make a width of 10.
    p.width = right - left + 1;
    p.height = bottom - top + 1;
    // Row by row, as Picture's y * width + x lookup expects.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
            p.rgb.push_back(s.palette[s.pixels[i]]);
            p.inside.push_back(!background[i]);
        }
    int xasp = 0, yasp = 0;
    graph::getAspectRatio(xasp, yasp);
    // For example, xasp 5000 and yasp 6000 give pixels 1.2 times as high as wide.
    p.pixelHeight = static_cast<double>(yasp) / xasp;
    graph::closeGraph();
    return p;
}

}  // namespace icon
