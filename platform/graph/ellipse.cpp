// Ellipses, arcs and circles, a row at a time. Each row of an ellipse of radii (rx, ry)
// reaches as far as the ellipse of radii (rx + 1/2, ry + 1/2) around the pixel centres, so
// small ellipses come out round and zero radii give a point or a line; and at least as far
// as the pixels nearest the ideal curve along either axis, so that no pixel of a flat or
// tall outline lies more than half a pixel off the curve.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/graph/raster.h"
#include "platform/graph/wide.h"

namespace graph::detail {
namespace {

// Up to this radius every product of the outline and arc tests fits in 64 bits.
constexpr std::int64_t narrowRadius = std::int64_t(1) << 14;

// One bound on how far a row reaches: the largest x in 0..rx with (2x - s)^2 m <= r.
template <class T>
struct Reach {
    int s;
    T m, r;

    bool fits(std::int64_t x) const {  // x >= 1
        const T d = T(2 * x - s);
        return d * d * m <= r;
    }
};

struct EllipseRows {
    std::int64_t rx, ry;  // 0..INT_MAX

    bool narrow() const { return rx <= narrowRadius && ry <= narrowRadius; }

    // The bounds of row t (t <= ry): the ellipse of radii (rx + 1/2, ry + 1/2); the last
    // column whose curve point is still at or beyond the row's inner edge,
    // x <= rx sqrt(1 - (t - 1/2)^2 / ry^2); and the pixel nearest the curve along the row,
    // x <= rx sqrt(1 - t^2 / ry^2) + 1/2.
    template <class T>
    std::array<Reach<T>, 3> reaches(std::int64_t t) const {
        const T a = T(2 * rx + 1), b = T(2 * ry + 1), x = T(rx), y = T(ry), row = T(t);
        const T inner = T(2 * t - 1) * T(2 * t - 1);
        return {{{0, b * b, a * a * (b * b - 4 * row * row)},
                 {0, y * y, x * x * (4 * y * y - inner)},
                 {1, y * y, x * x * (4 * y * y - 4 * row * row)}}};
    }

    // Which bounds can pass the first: for a circle neither ((r + 1/2)^2 - t^2 is at least
    // r^2 - (t - 1/2)^2 and (X(t) + 1/2)^2); for an ellipse no taller than wide not the last
    // ((rx + 1/2)^2 (1 - t^2 / (ry + 1/2)^2) - X(t)^2 is at least rx + 1/4 then).
    std::array<bool, 3> bounding() const { return {true, rx != ry, ry > rx}; }

    // The largest |dx| of row dy (t = |dy|), or -1 past the top, for any radii: a guess in
    // floating point for each bound, made exact in 128 bits.
    std::int64_t wideWidth(std::int64_t t) const {
        if (t > ry) return -1;
        const auto bounds = reaches<UWide>(t);
        const auto used = bounding();
        std::int64_t widest = 0;
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            if (!used[i]) continue;
            const auto& bound = bounds[i];
            std::int64_t x = rx;
            if (bound.m != 0) {
                const long double root = std::sqrt((long double)bound.r / (long double)bound.m);
                x = std::clamp<std::int64_t>(std::int64_t((root + bound.s) / 2), 0, rx);
            }
            while (x < rx && bound.fits(x + 1)) ++x;
            while (x > 0 && !bound.fits(x)) --x;
            widest = std::max(widest, x);
        }
        return widest;
    }
};

// The widths of rows 0..ry of an ellipse of a screen's radii, and -1 past the top, from
// integer walks, one per bound: a row is never wider than the one inside it, so each walk
// only ever steps inwards and does O(rx + ry) exact tests. The kit keeps them for the last
// such ellipse: the show draws the same shapes over and over.
const std::int64_t* narrowWidths(Kit& k, const EllipseRows& e) {
    EllipseWidths& known = k.ellipseWidths;
    if (known.rx != e.rx || known.ry != e.ry) {
        known.rx = e.rx;
        known.ry = e.ry;
        known.widths.resize(std::size_t(e.ry) + 2);
        known.widths.back() = -1;  // past the top
        std::array<std::int64_t, 3> x{e.rx, e.rx, e.rx};
        const auto used = e.bounding();
        for (std::int64_t t = 0; t <= e.ry; ++t) {
            const auto bounds = e.reaches<std::int64_t>(t);
            std::int64_t widest = 0;
            for (std::size_t i = 0; i < bounds.size(); ++i) {
                if (!used[i]) continue;
                while (x[i] > 0 && !bounds[i].fits(x[i])) --x[i];
                widest = std::max(widest, x[i]);
            }
            known.widths[std::size_t(t)] = widest;
        }
    }
    return known.widths.data();
}

// Calls row(t, width of row t, width of row t + 1) for t = first..last.
template <class Row>
void eachRow(Kit& k, const EllipseRows& e, std::int64_t first, std::int64_t last, Row row) {
    if (!e.narrow()) {
        std::int64_t width = e.wideWidth(first);
        for (std::int64_t t = first; t <= last; ++t) {
            const std::int64_t next = e.wideWidth(t + 1);
            row(t, width, next);
            width = next;
        }
        return;
    }
    const std::int64_t* widths = narrowWidths(k, e);
    const std::int64_t end = std::min(last, e.ry);
    for (std::int64_t t = first; t <= end; ++t) row(t, widths[t], widths[t + 1]);
}

// Calls rows(y, dy, width, next) for each row y of the ellipse that is on the screen:
// dy = y - cy, with the widths of that row and of the next one out.
template <class Rows>
void eachScreenRow(Kit& k, std::int64_t cy, const EllipseRows& e, Rows rows) {
    const std::int64_t top = std::max<std::int64_t>(cy - e.ry, 0);
    const std::int64_t bottom = std::min<std::int64_t>(cy + e.ry, k.info.height - 1);
    if (top > bottom) return;
    const std::int64_t far = std::max(cy - top, bottom - cy);
    const std::int64_t near =
        (cy >= top && cy <= bottom) ? 0 : std::min(std::llabs(cy - top), std::llabs(bottom - cy));
    eachRow(k, e, near, far, [&](std::int64_t t, std::int64_t width, std::int64_t next) {
        if (cy - t >= top && cy - t <= bottom) rows(cy - t, -t, width, next);
        if (t > 0 && cy + t >= top && cy + t <= bottom) rows(cy + t, t, width, next);
    });
}

// Most runs of an outline are a few pixels: two overlapping stores cover up to eight.
inline void fillRun(std::uint8_t* p, std::int64_t n, std::uint8_t value) {
    if (n == 1) {
        *p = value;
    } else if (n < 4) {
        const auto two = std::uint16_t(value * 0x0101u);
        std::memcpy(p, &two, 2);
        std::memcpy(p + n - 2, &two, 2);
    } else if (n <= 8) {
        const std::uint32_t four = value * 0x01010101u;
        std::memcpy(p, &four, 4);
        std::memcpy(p + n - 4, &four, 4);
    } else {
        std::memset(p, value, std::size_t(n));
    }
}

// Arcs are counter-clockwise from the start angle to the end angle, both ends included,
// in the ellipse's parametric angle t of (rx cos t, ry sin t). Each end of an arc is a point
// on the ideal curve. Each outline pixel stands for a point of the curve inside its square:
// where the curve crosses the square's middle column or row, or else one of its sides.
// Within a quarter of the turn the curve runs monotonically in x and in y, so comparing
// that point's exact coordinate with the end's tells which side of the end the pixel is:
// no trigonometry per pixel, and every pixel of an arc within half a pixel of its part of
// the curve. Coordinates here are doubled, so that pixel sides are whole numbers.

// An end of an arc: its quarter (0 for 0..89 degrees, and so on), and twice its point's
// distances from the axes, 2 |rx cos a| and 2 |ry sin a|, rounded down and up.
struct ArcEnd {
    int quarter = 0;
    std::int64_t xDown = 0, xUp = 0, yDown = 0, yUp = 0;
    bool onXAxis = false;  // at 0 or 180 degrees, where its quarter starts
};

constexpr int unitBits = 30;

// The cosine of a whole number of degrees, 0..90, in units of 2^-30. The sine of an angle
// is taken as the cosine of its complement, so ends on the axes come out exact.
std::int64_t cosine(std::int64_t degrees) {
    return std::llround(std::cos(double(degrees) * M_PI / 180) * double(1 << unitBits));
}

ArcEnd arcEnd(const EllipseRows& e, std::int64_t degrees) {  // 0..359
    const int quarter = int(degrees / 90);
    const std::int64_t within = degrees % 90;
    std::int64_t c = cosine(within), s = cosine(90 - within);
    if (quarter % 2 == 1) std::swap(c, s);  // |cos| and |sin| trade places each quarter
    auto down = [](std::int64_t r, std::int64_t f) {
        return std::int64_t((2 * Wide(r) * f) >> unitBits);
    };
    auto up = [](std::int64_t r, std::int64_t f) {
        return std::int64_t((2 * Wide(r) * f + ((1 << unitBits) - 1)) >> unitBits);
    };
    return {quarter, down(e.rx, c), up(e.rx, c), down(e.ry, s), up(e.ry, s), degrees % 180 == 0};
}

// An outline pixel's place on the turn: its quarter, and the one exact doubled coordinate
// (x or y, from the axis) of the point of the curve it stands for.
struct TurnPoint {
    int quarter;
    bool byX;
    std::int64_t at;
};

int quarterOf(std::int64_t dx, std::int64_t up) {
    if (dx > 0 && up >= 0) return 0;
    if (dx <= 0 && up > 0) return 1;
    if (dx < 0 && up <= 0) return 2;
    if (dx >= 0 && up < 0) return 3;
    return 0;  // the centre
}

// Counter-clockwise, x shrinks and y grows in quarters 0 and 2; the other way in 1 and 3.
bool atOrAfter(const TurnPoint& p, const ArcEnd& end) {
    if (p.quarter != end.quarter) return p.quarter > end.quarter;
    const bool even = p.quarter % 2 == 0;
    if (p.byX) return even ? p.at <= end.xDown : p.at >= end.xUp;
    return even ? p.at >= end.yUp : p.at <= end.yDown;
}

bool atOrBefore(const TurnPoint& p, const ArcEnd& end) {
    if (p.quarter != end.quarter) return p.quarter < end.quarter;
    const bool even = p.quarter % 2 == 0;
    if (p.byX) return even ? p.at >= end.xUp : p.at <= end.xDown;
    return even ? p.at <= end.yDown : p.at >= end.yUp;
}

// Which side of the ideal curve a point of doubled coordinates (x, y) >= 0 lies on:
// negative inside, 0 on it, positive outside.
template <class T>
struct Side {
    T rxx, ryy, rim;  // rx^2, ry^2, 4 rx^2 ry^2

    int operator()(std::int64_t x, std::int64_t y) const {
        const T v = T(x) * T(x) * ryy + T(y) * T(y) * rxx;
        return v < rim ? -1 : v > rim ? 1 : 0;
    }
};

template <class T>
TurnPoint turnPoint(const Side<T>& side, std::int64_t dx, std::int64_t up) {
    const std::int64_t x = 2 * std::llabs(dx), y = 2 * std::llabs(up);
    const int quarter = quarterOf(dx, up);
    // A square on an axis reaches across it; its half on this side starts at the axis.
    const std::int64_t left = std::max<std::int64_t>(x - 1, 0);
    const std::int64_t bottom = std::max<std::int64_t>(y - 1, 0);
    if (side(x, bottom) <= 0 && side(x, y + 1) >= 0) return {quarter, true, x};  // middle column
    if (side(left, y) <= 0 && side(x + 1, y) >= 0) return {quarter, false, y};   // middle row
    // Past the centre's corner: the curve crosses the inner side or the outer one.
    return {quarter, true, side(x, y) > 0 ? x - 1 : x + 1};
}

struct Arc {
    bool whole = true;
    std::int64_t start = 0, sweep = 0;  // degrees: start 0..359, sweep 0..359
    ArcEnd from{}, to{};

    // Where a pixel lies against each end: bit 0 at or after the start, bit 1 at or before
    // the end.
    int sides(const TurnPoint& p) const {
        return int(atOrAfter(p, from)) | int(atOrBefore(p, to)) << 1;
    }
    bool contains(int sides) const { return start + sweep < 360 ? sides == 3 : sides != 0; }
    // For a point or a line, whose pixels lie at the angle of their direction from the
    // centre (a multiple of 90 degrees).
    bool containsAngle(std::int64_t degrees) const {
        return ((degrees - start) % 360 + 360) % 360 <= sweep;
    }
    // Per quarter, worked out once per arc: whether an end lies among its pixels on the
    // x axis and off it, and whether its pixels are in the arc where no end lies.
    std::array<bool, 4> endOnAxis{}, endOffAxis{}, held{};

    void plan() {
        for (int q = 0; q < 4; ++q) {
            // An end on the x axis starts its quarter: every pixel off that axis lies after it.
            auto in = [&](const ArcEnd& end, bool offAxis) {
                return end.quarter == q && !(end.onXAxis && offAxis);
            };
            endOnAxis[q] = in(from, false) || in(to, false);
            endOffAxis[q] = in(from, true) || in(to, true);
            const bool afterStart = q > from.quarter || (q == from.quarter && from.onXAxis);
            held[q] = contains(int(afterStart) | int(q < to.quarter) << 1);
        }
    }
    // Whether an end lies among the pixels of a quarter in a row `up` from the centre.
    bool endsIn(int quarter, std::int64_t up) const {
        return up == 0 ? endOnAxis[quarter] : endOffAxis[quarter];
    }
    // Whether a row's pixels in a quarter where no end lies are in the arc.
    bool holdsQuarter(int quarter) const { return held[quarter]; }
    // Whether a row above (up > 0) or below the centre has nothing of the arc: no end in
    // its two quarters, and they are out.
    bool missesRow(std::int64_t up) const {
        const int left = up > 0 ? 1 : 2, right = up > 0 ? 0 : 3;
        return up != 0 && !endsIn(left, up) && !endsIn(right, up) && !holdsQuarter(left) &&
               !holdsQuarter(right);
    }
};

Arc arcOf(const EllipseRows& e, int startAngle, int endAngle) {
    std::int64_t sweep = std::int64_t(endAngle) - startAngle;
    if (sweep >= 360) return {};
    sweep = ((sweep % 360) + 360) % 360;
    const std::int64_t start = ((std::int64_t(startAngle) % 360) + 360) % 360;
    Arc arc{false, start, sweep, arcEnd(e, start), arcEnd(e, (start + sweep) % 360)};
    arc.plan();
    return arc;
}

// Where a whole run of pixels lies against an end of an arc, from the box that holds the
// points its pixels stand for (doubled coordinates from the axes): strictly before or after
// it, or too near to tell without looking at each pixel.
enum class Place { before, after, near };

Place placeOf(const ArcEnd& end, int quarter, std::int64_t xLo, std::int64_t xHi, std::int64_t yLo,
              std::int64_t yHi) {
    if (quarter != end.quarter) return quarter > end.quarter ? Place::after : Place::before;
    const bool even = quarter % 2 == 0;
    const bool smallerX = xHi<end.xDown, largerX = xLo> end.xUp;
    const bool smallerY = yHi<end.yDown, largerY = yLo> end.yUp;
    if (even ? smallerX || largerY : largerX || smallerY) return Place::after;
    if (even ? largerX || smallerY : smallerX || largerY) return Place::before;
    return Place::near;
}

// The pixels x1..x2 of a run in `quarter` that an end of the arc lies in: decided as a whole
// when the run's points lie clear of both ends, else pixel by pixel. Out of line, as few runs
// of an arc come here.
template <class T>
[[gnu::noinline]] void nearEnd(std::uint8_t* row, const EllipseRows& e, const Arc& arc,
                               std::int64_t cx, std::int64_t up, int quarter, std::int64_t x1,
                               std::int64_t x2, std::uint8_t value) {
    const std::int64_t a1 = std::llabs(x1 - cx), a2 = std::llabs(x2 - cx);
    const std::int64_t y = 2 * std::llabs(up);
    const std::int64_t xLo = 2 * std::min(a1, a2) - 1, xHi = 2 * std::max(a1, a2) + 1;
    const Place start = placeOf(arc.from, quarter, xLo, xHi, y - 1, y + 1);
    const Place end = placeOf(arc.to, quarter, xLo, xHi, y - 1, y + 1);
    if (start != Place::near && end != Place::near) {
        const int sides = int(start == Place::after) | int(end == Place::before) << 1;
        if (arc.contains(sides)) fillRun(row + x1, x2 - x1 + 1, value);
        return;
    }
    const T rxx = T(e.rx) * T(e.rx), ryy = T(e.ry) * T(e.ry);
    const Side<T> side{rxx, ryy, 4 * rxx * ryy};
    for (std::int64_t x = x1; x <= x2; ++x)
        if (arc.contains(arc.sides(turnPoint(side, x - cx, up)))) row[x] = value;
}

// The pixels x1..x2 (on the screen, all in `quarter`) of `row` that belong to the arc; up
// is the row's offset from the centre, up positive.
template <class T>
[[gnu::always_inline]] inline void arcPiece(std::uint8_t* row, const EllipseRows& e, const Arc& arc,
                                            std::int64_t cx, std::int64_t up, int quarter,
                                            std::int64_t x1, std::int64_t x2, std::uint8_t value) {
    if (!arc.endsIn(quarter, up)) {
        if (arc.holdsQuarter(quarter)) fillRun(row + x1, x2 - x1 + 1, value);
        return;
    }
    nearEnd<T>(row, e, arc, cx, up, quarter, x1, x2, value);
}

// The pixels x1..x2 (on the screen) of `row` that belong to the arc; dy is the row's offset
// from the centre, down positive. A run is split where it crosses the centre's column, so
// that each part lies in one quarter.
template <class T>
// Inlined, as the call per run was most of an arc's time.
[[gnu::always_inline]] inline void arcRun(std::uint8_t* row, const EllipseRows& e, const Arc& arc,
                                          std::int64_t cx, std::int64_t dy, std::int64_t x1,
                                          std::int64_t x2, std::uint8_t value) {
    const std::int64_t up = -dy;
    if (e.rx == 0 || e.ry == 0) {
        for (std::int64_t x = x1; x <= x2; ++x) {
            const std::int64_t dx = x - cx;
            const std::int64_t degrees = dx > 0 ? 0 : dx < 0 ? 180 : up > 0 ? 90 : up < 0 ? 270 : 0;
            if (arc.containsAngle(degrees)) row[x] = value;
        }
        return;
    }
    // As quarterOf: the centre's column goes with the quarter on its left above the axis,
    // with the one on its right on and below it.
    const std::int64_t lastLeft = up > 0 ? cx : cx - 1;
    const int left = up > 0 ? 1 : 2, right = up < 0 ? 3 : 0;
    if (x1 <= lastLeft) arcPiece<T>(row, e, arc, cx, up, left, x1, std::min(x2, lastLeft), value);
    if (x2 > lastLeft)
        arcPiece<T>(row, e, arc, cx, up, right, std::max(x1, lastLeft + 1), x2, value);
}

// Calls run(row, dy, x1, x2) for the outline's pixels x1..x2 (on the screen) of each row
// of the screen that skip(dy) does not rule out, `row` pointing at the row's first pixel.
template <class Skip, class Run>
void outlineRuns(Kit& k, std::int64_t cx, std::int64_t cy, const EllipseRows& e, Skip skip,
                 Run run) {
    // The row's outline runs from where the next row out ends to this row's end.
    auto runs = [&](auto put, std::uint8_t* row, std::int64_t dy, std::int64_t outer,
                    std::int64_t next) {
        if (skip(dy)) return;
        const std::int64_t inner = std::min(next + 1, outer);
        if (inner == 0) {
            put(row, dy, cx - outer, cx + outer);
        } else {
            put(row, dy, cx - outer, cx - inner);
            put(row, dy, cx + inner, cx + outer);
        }
    };
    const std::int64_t width = k.info.width;
    if (e.narrow() && cx - e.rx >= 0 && cx + e.rx < width && cy - e.ry >= 0 &&
        cy + e.ry < k.info.height) {
        // All on the screen, as most shapes are: nothing to clip, rows straight from the cache.
        const std::int64_t* widths = narrowWidths(k, e);
        std::uint8_t* centre = k.pixels.data() + cy * width;
        for (std::int64_t t = 0; t <= e.ry; ++t) {
            runs(run, centre - t * width, -t, widths[t], widths[t + 1]);
            if (t > 0) runs(run, centre + t * width, t, widths[t], widths[t + 1]);
        }
        return;
    }
    const std::int64_t right = width - 1;
    auto clipped = [&](std::uint8_t* row, std::int64_t dy, std::int64_t x1, std::int64_t x2) {
        x1 = std::max<std::int64_t>(x1, 0);
        x2 = std::min(x2, right);
        if (x1 <= x2) run(row, dy, x1, x2);
    };
    eachScreenRow(k, cy, e,
                  [&](std::int64_t y, std::int64_t dy, std::int64_t outer, std::int64_t next) {
                      runs(clipped, rowOf(k, y), dy, outer, next);
                  });
}

void outline(Kit& k, std::int64_t cx, std::int64_t cy, const EllipseRows& e, const Arc& arc,
             std::uint8_t value) {
    if (arc.whole) {
        outlineRuns(
            k, cx, cy, e, [](std::int64_t) { return false; },
            [&](std::uint8_t* row, std::int64_t, std::int64_t x1, std::int64_t x2) {
                fillRun(row + x1, x2 - x1 + 1, value);
            });
        return;
    }
    auto misses = [&](std::int64_t dy) { return arc.missesRow(-dy); };
    auto run = [&](std::uint8_t* row, std::int64_t dy, std::int64_t x1, std::int64_t x2) {
        if (e.narrow())
            arcRun<std::int64_t>(row, e, arc, cx, dy, x1, x2, value);
        else
            arcRun<Wide>(row, e, arc, cx, dy, x1, x2, value);
    };
    outlineRuns(k, cx, cy, e, misses, run);
}

// Radii as magnitudes (INT_MIN's a pixel short, so that every bound fits in 128 bits).
std::int64_t radiusOf(std::int64_t r) { return std::min<std::int64_t>(std::llabs(r), INT_MAX); }

EllipseRows rowsOf(int xRadius, int yRadius) { return {radiusOf(xRadius), radiusOf(yRadius)}; }

}  // namespace
}  // namespace graph::detail

namespace graph {

using namespace detail;

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    Kit& k = kit();
    if (!drawable(k)) return;
    const EllipseRows e = rowsOf(xRadius, yRadius);
    outline(k, x, y, e, arcOf(e, startAngle, endAngle), ink(k, k.colour));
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
    const std::int64_t r = radiusOf(radius);
    const std::int64_t ry = radiusOf(mulDivRound(r, k.info.xasp, aspectBase));
    outline(k, x, y, EllipseRows{r, ry}, Arc{}, ink(k, k.colour));
}

}  // namespace graph
