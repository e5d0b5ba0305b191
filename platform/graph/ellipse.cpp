// Ellipses, arcs and circles, a row at a time. Each row of an ellipse of radii (rx, ry)
// reaches as far as the ellipse of radii (rx + 1/2, ry + 1/2) around the pixel centres, so
// small ellipses come out round and zero radii give a point or a line.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/graph/raster.h"

namespace graph::detail {
namespace {

using Wide = __int128;
using UWide = unsigned __int128;

// Up to this radius every product of the outline and arc tests fits in 64 bits.
constexpr std::int64_t narrowRadius = std::int64_t(1) << 14;

struct EllipseRows {
    std::int64_t rx, ry;  // not negative

    bool narrow() const { return rx <= narrowRadius && ry <= narrowRadius; }

    // The largest |dx| of row dy (t = |dy|), or -1 past the top: the largest x <= rx with
    // 4 x^2 (2 ry + 1)^2 <= (2 rx + 1)^2 ((2 ry + 1)^2 - 4 t^2). For any radii: a guess in
    // floating point, made exact in 128 bits.
    std::int64_t wideHalfWidth(std::int64_t t) const {
        if (t > ry) return -1;
        auto a = std::uint64_t(2 * rx + 1), b = std::uint64_t(2 * ry + 1);
        UWide bb = UWide(b) * b;
        UWide rhs = UWide(a) * a * (bb - 4 * UWide(t) * UWide(t));
        auto fits = [&](std::int64_t x) { return 4 * UWide(x) * UWide(x) * bb <= rhs; };
        long double f = 1.0L - std::pow((long double)t / ((long double)ry + 0.5L), 2);
        auto x = std::int64_t(((long double)rx + 0.5L) * std::sqrt(std::max(f, 0.0L)));
        x = std::clamp<std::int64_t>(x, 0, rx);
        while (x < rx && fits(x + 1)) ++x;
        while (x > 0 && !fits(x)) --x;
        return x;
    }
};

// Calls row(t, width of row t, width of row t + 1) for t = first..last. For the radii of a
// screen the widths come from one integer walk: a row is never wider than the one inside
// it, so the walk only ever steps inwards and does O(rx + ry) exact tests in all.
template <class Row>
void eachRow(const EllipseRows& e, std::int64_t first, std::int64_t last, Row row) {
    if (!e.narrow()) {
        std::int64_t width = e.wideHalfWidth(first);
        for (std::int64_t t = first; t <= last; ++t) {
            const std::int64_t next = e.wideHalfWidth(t + 1);
            row(t, width, next);
            width = next;
        }
        return;
    }
    const std::int64_t a = 2 * e.rx + 1, b = 2 * e.ry + 1;
    const std::int64_t aa = a * a, bb = b * b;
    std::int64_t x = e.rx;
    auto widthAt = [&](std::int64_t t) -> std::int64_t {
        if (t > e.ry) return -1;
        const std::int64_t rhs = aa * (bb - 4 * t * t);
        while (x > 0 && 4 * x * x * bb > rhs) --x;
        return x;
    };
    std::int64_t width = widthAt(first);
    for (std::int64_t t = first; t <= last; ++t) {
        const std::int64_t next = widthAt(t + 1);
        row(t, width, next);
        width = next;
    }
}

// Calls rows(y, dy, width, next) for each row y of the ellipse that is on the screen:
// dy = y - cy, with the widths of that row and of the next one out.
template <class Rows>
void eachScreenRow(const Kit& k, std::int64_t cy, const EllipseRows& e, Rows rows) {
    const std::int64_t top = std::max<std::int64_t>(cy - e.ry, 0);
    const std::int64_t bottom = std::min<std::int64_t>(cy + e.ry, k.info.height - 1);
    if (top > bottom) return;
    const std::int64_t far = std::max(cy - top, bottom - cy);
    const std::int64_t near = (cy >= top && cy <= bottom) ? 0 : std::min(std::llabs(cy - top),
                                                                         std::llabs(bottom - cy));
    eachRow(e, near, far, [&](std::int64_t t, std::int64_t width, std::int64_t next) {
        if (cy - t >= top && cy - t <= bottom) rows(cy - t, -t, width, next);
        if (t > 0 && cy + t >= top && cy + t <= bottom) rows(cy + t, t, width, next);
    });
}

// Most runs of an outline are a pixel or two.
inline void fillRun(std::uint8_t* p, std::int64_t n, std::uint8_t value) {
    if (n == 1)
        *p = value;
    else
        std::memset(p, value, std::size_t(n));
}

// A direction in the plane, in units of 2^-30.
struct Direction {
    std::int64_t x, y;
};

constexpr double directionUnit = double(std::int64_t(1) << 30);

// The direction of a whole number of degrees, 0..359. Each quarter turn is exact, and the
// sine of an angle is the cosine of its complement, so directions that should line up
// with pixels (the axes, the diagonals) do so exactly.
Direction directionOf(std::int64_t degrees) {
    auto cosine = [](std::int64_t d) { return std::llround(std::cos(double(d) * M_PI / 180) * directionUnit); };
    const std::int64_t within = degrees % 90;
    Direction d{cosine(within), cosine(90 - within)};
    for (std::int64_t q = degrees / 90; q > 0; --q) d = {-d.y, d.x};
    return d;
}

// Counter-clockwise from `start` over `sweep` degrees, both ends included. An outline
// pixel (dx, up) belongs to the arc when its parametric angle does, the angle t of
// (dx, up) = (rx cos t, ry sin t): the direction of (dx ry, up rx), compared with the
// start and end directions by the signs of cross products, no trigonometry per pixel.
struct Arc {
    bool whole = true;
    std::int64_t sweep = 0;  // 0..359 when not whole
    Direction start{}, end{};

    template <class T>
    bool contains(T px, T py) const {
        if (px == 0 && py == 0) px = 1;  // the centre of a flat ellipse counts as angle 0
        const T fromStart = T(start.x) * py - T(start.y) * px;
        const T toEnd = px * T(end.y) - py * T(end.x);
        if (sweep == 0) return fromStart == 0 && T(start.x) * px + T(start.y) * py > 0;
        if (sweep <= 180) return fromStart >= 0 && toEnd >= 0;
        return fromStart >= 0 || toEnd >= 0;  // not strictly inside the rest of the turn
    }
};

Arc arcOf(int startAngle, int endAngle) {
    std::int64_t sweep = std::int64_t(endAngle) - startAngle;
    if (sweep >= 360) return {};
    sweep = ((sweep % 360) + 360) % 360;
    const std::int64_t start = ((std::int64_t(startAngle) % 360) + 360) % 360;
    return {false, sweep, directionOf(start), directionOf((start + sweep) % 360)};
}

// The pixels x1..x2 (on the screen) of `row` that belong to the arc; dy is the row's offset
// from the centre, down positive. Along a row both cross products are linear in x, so a
// run whose ends agree on both signs is all in or all out; only a run that an end of the
// arc passes through is tested pixel by pixel.
template <class T>
void arcRun(std::uint8_t* row, const EllipseRows& e, const Arc& arc, std::int64_t cx,
            std::int64_t dy, std::int64_t x1, std::int64_t x2, std::uint8_t value) {
    const bool flat = e.rx == 0 || e.ry == 0;
    const T mx = flat ? 1 : e.ry, py = T(-dy) * (flat ? 1 : e.rx);
    auto in = [&](std::int64_t x) { return arc.contains(T(x - cx) * mx, py); };
    if (!flat && arc.sweep != 0) {
        auto signs = [&](std::int64_t x) {
            const T px = T(x - cx) * mx;
            const T fromStart = T(arc.start.x) * py - T(arc.start.y) * px;
            const T toEnd = px * T(arc.end.y) - py * T(arc.end.x);
            return int(fromStart >= 0) | int(toEnd >= 0) << 1;
        };
        if (signs(x1) == signs(x2)) {
            if (in(x1)) fillRun(row + x1, x2 - x1 + 1, value);
            return;
        }
    }
    for (std::int64_t x = x1; x <= x2; ++x)
        if (in(x)) row[x] = value;
}

void outline(Kit& k, std::int64_t cx, std::int64_t cy, const EllipseRows& e, const Arc& arc,
             std::uint8_t value) {
    std::uint8_t* pixels = k.pixels.data();
    const std::int64_t width = k.info.width;
    auto run = [&](std::int64_t y, std::int64_t dy, std::int64_t x1, std::int64_t x2) {
        x1 = std::max<std::int64_t>(x1, 0);
        x2 = std::min<std::int64_t>(x2, width - 1);
        if (x1 > x2) return;
        std::uint8_t* row = pixels + y * width;
        if (arc.whole)
            fillRun(row + x1, x2 - x1 + 1, value);
        else if (e.narrow())
            arcRun<std::int64_t>(row, e, arc, cx, dy, x1, x2, value);
        else
            arcRun<Wide>(row, e, arc, cx, dy, x1, x2, value);
    };
    eachScreenRow(k, cy, e, [&](std::int64_t y, std::int64_t dy, std::int64_t outer,
                                std::int64_t next) {
        // The row's outline runs from where the next row out ends to this row's end.
        const std::int64_t inner = std::min(next + 1, outer);
        if (inner == 0) {
            run(y, dy, cx - outer, cx + outer);
        } else {
            run(y, dy, cx - outer, cx - inner);
            run(y, dy, cx + inner, cx + outer);
        }
    });
}

EllipseRows rowsOf(int xRadius, int yRadius) {
    return {std::llabs(std::int64_t(xRadius)), std::llabs(std::int64_t(yRadius))};
}

}  // namespace
}  // namespace graph::detail

namespace graph {

using namespace detail;

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    Kit& k = kit();
    if (drawable(k))
        outline(k, x, y, rowsOf(xRadius, yRadius), arcOf(startAngle, endAngle), ink(k, k.colour));
}

void fillEllipse(int x, int y, int xRadius, int yRadius) {
    Kit& k = kit();
    if (!drawable(k)) return;
    const EllipseRows e = rowsOf(xRadius, yRadius);
    eachScreenRow(k, y, e, [&](std::int64_t row, std::int64_t, std::int64_t width, std::int64_t) {
        fillSpan(k, row, std::int64_t(x) - width, std::int64_t(x) + width);
    });
    outline(k, x, y, e, Arc{}, ink(k, k.colour));
}

void circle(int x, int y, int radius) {
    Kit& k = kit();
    if (!drawable(k)) return;
    // Round on the screen: the vertical radius in rows of the mode's pixel shape.
    const std::int64_t r = std::llabs(std::int64_t(radius));
    const std::int64_t ry = mulDivRound(r, k.info.xasp, aspectBase);
    outline(k, x, y, EllipseRows{r, ry}, Arc{}, ink(k, k.colour));
}

}  // namespace graph
