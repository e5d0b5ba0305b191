// Ellipses, arcs and circles, a row at a time. Each row of an ellipse of radii (rx, ry)
// reaches as far as the ellipse of radii (rx + 1/2, ry + 1/2) around the pixel centres, so
// small ellipses come out round and zero radii give a point or a line.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graph/raster.h"

namespace graph::detail {
namespace {

using U = unsigned __int128;

struct EllipseRows {
    std::int64_t rx, ry;  // not negative

    // The largest |dx| of row dy (t = |dy|), or -1 past the top.
    std::int64_t halfWidth(std::int64_t t) const {
        if (t > ry) return -1;
        auto a = std::uint64_t(2 * rx + 1), b = std::uint64_t(2 * ry + 1);
        U bb = U(b) * b;
        U rhs = U(a) * a * (bb - 4 * U(t) * U(t));
        auto fits = [&](std::int64_t x) { return 4 * U(x) * U(x) * bb <= rhs; };
        long double f = 1.0L - std::pow((long double)t / ((long double)ry + 0.5L), 2);
        auto x = std::int64_t(((long double)rx + 0.5L) * std::sqrt(std::max(f, 0.0L)));
        x = std::clamp<std::int64_t>(x, 0, rx);
        while (x < rx && fits(x + 1)) ++x;
        while (x > 0 && !fits(x)) --x;
        return x;
    }
};

// Counter-clockwise from `start` over `sweep` degrees; sweep >= 360 is the whole outline.
struct Arc {
    double start = 0, sweep = 360;

    bool whole() const { return sweep >= 360; }
    bool contains(std::int64_t dx, std::int64_t up, const EllipseRows& e) const {
        // The parametric angle: (dx, up) = (rx cos t, ry sin t).
        double deg = (e.rx > 0 && e.ry > 0)
                         ? std::atan2(double(up) * double(e.rx), double(dx) * double(e.ry))
                         : std::atan2(double(up), double(dx));
        deg *= 180.0 / M_PI;
        double from = std::fmod(deg - start, 360.0);
        if (from < 0) from += 360.0;
        return from <= sweep + 1e-9 || from >= 360.0 - 1e-9;
    }
};

void outline(std::int64_t cx, std::int64_t cy, const EllipseRows& e, const Arc& arc,
             std::uint8_t value) {
    const Kit& k = kit();
    std::int64_t top = std::max<std::int64_t>(cy - e.ry, 0);
    std::int64_t bottom = std::min<std::int64_t>(cy + e.ry, k.info.height - 1);
    auto span = [&](std::int64_t y, std::int64_t x1, std::int64_t x2) {
        if (arc.whole()) {
            spanRaw(y, x1, x2, value, copyPut);
            return;
        }
        x1 = std::max<std::int64_t>(x1, 0);
        x2 = std::min<std::int64_t>(x2, k.info.width - 1);
        for (std::int64_t x = x1; x <= x2; ++x)
            if (arc.contains(x - cx, cy - y, e)) plotRaw(x, y, value, copyPut);
    };
    for (std::int64_t y = top; y <= bottom; ++y) {
        std::int64_t t = y > cy ? y - cy : cy - y;
        std::int64_t outer = e.halfWidth(t);
        // The row's outline runs from where the next row out ends to this row's end.
        std::int64_t inner = std::min(e.halfWidth(t + 1) + 1, outer);
        if (inner == 0) {
            span(y, cx - outer, cx + outer);
        } else {
            span(y, cx - outer, cx - inner);
            span(y, cx + inner, cx + outer);
        }
    }
}

Arc arcOf(int startAngle, int endAngle) {
    std::int64_t sweep = std::int64_t(endAngle) - startAngle;
    if (sweep >= 360) return {};
    sweep = ((sweep % 360) + 360) % 360;
    double start = double(((std::int64_t(startAngle) % 360) + 360) % 360);
    return {start, double(sweep)};
}

EllipseRows rowsOf(int xRadius, int yRadius) {
    return {std::llabs(std::int64_t(xRadius)), std::llabs(std::int64_t(yRadius))};
}

}  // namespace
}  // namespace graph::detail

namespace graph {

using namespace detail;

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    if (drawable())
        outline(x, y, rowsOf(xRadius, yRadius), arcOf(startAngle, endAngle), ink(kit().colour));
}

void fillEllipse(int x, int y, int xRadius, int yRadius) {
    if (!drawable()) return;
    EllipseRows e = rowsOf(xRadius, yRadius);
    std::int64_t cx = x, cy = y;
    std::int64_t top = std::max<std::int64_t>(cy - e.ry, 0);
    std::int64_t bottom = std::min<std::int64_t>(cy + e.ry, kit().info.height - 1);
    for (std::int64_t row = top; row <= bottom; ++row) {
        std::int64_t w = e.halfWidth(row > cy ? row - cy : cy - row);
        fillSpan(row, cx - w, cx + w);
    }
    outline(cx, cy, e, Arc{}, ink(kit().colour));
}

void circle(int x, int y, int radius) {
    if (!drawable()) return;
    // Round on the screen: the vertical radius in rows of the mode's pixel shape.
    std::int64_t r = std::llabs(std::int64_t(radius));
    std::int64_t ry = mulDivRound(r, kit().info.xasp, aspectBase);
    outline(x, y, EllipseRows{r, ry}, Arc{}, ink(kit().colour));
}

}  // namespace graph
