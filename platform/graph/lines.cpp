// Lines and outlines: line, rectangle, drawPoly.

#include <utility>

#include "platform/graph/raster.h"
#include "platform/graph/shapes.h"

namespace graph::detail {

// Draws lines, rectangles and polylines so that a corner shared by two sides is put once, because
// a second put in XOR mode would undo the first. polyline draws each segment without its last
// point, which the next segment supplies as its first. It does not test whether a screen is open;
// its callers do that through drawable.
void polyline(Kit& k, std::span<const Point> points, bool closed) {
    if (points.empty()) return;
    std::uint8_t value = ink(k, k.colour);
    auto segment = [&](const Point& a, const Point& b) {
        lineRaw(k, a.x, a.y, b.x, b.y, value, k.writeMode, Ends::skipLast);
    };
    if (points.size() == 1) {
        plotRaw(k, points[0].x, points[0].y, value, k.writeMode);
        return;
    }
    // Stays false when all the points coincide. Segments of no length draw nothing here, so the
    // final plot has to supply the single pixel.
    bool moved = false;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        segment(points[i], points[i + 1]);
        moved |= points[i].x != points[i + 1].x || points[i].y != points[i + 1].y;
    }
    const Point& first = points.front();
    const Point& last = points.back();
    bool endsAtStart = last.x == first.x && last.y == first.y;
    // For A, B, C the segment from C to A closes the shape and supplies C. For A, B, C, A nothing
    // is left to draw, since A was already put at the start.
    if (closed && !endsAtStart) {
        segment(last, first);
    } else if (!endsAtStart || !moved) {
        plotRaw(k, last.x, last.y, value, k.writeMode);  // the open end
    }
}

}  // namespace graph::detail

namespace graph {

using namespace detail;

void line(int x1, int y1, int x2, int y2) {
    Kit& k = kit();
    if (drawable(k)) lineRaw(k, x1, y1, x2, y2, ink(k, k.colour), k.writeMode);
}

void rectangle(int x1, int y1, int x2, int y2) {
    Kit& k = kit();
    if (!drawable(k)) return;
    // Sorted because spanRaw draws nothing when x1 is greater than x2.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    std::uint8_t value = ink(k, k.colour);
    int mode = k.writeMode;
    spanRaw(k, y1, x1, x2, value, mode);
    if (y2 == y1) return;
    spanRaw(k, y2, x1, x2, value, mode);
    if (y2 - y1 < 2) return;
    // The sides fill only the rows between the two spans: for rows 5 to 9 they cover 6 to 8.
    lineRaw(k, x1, std::int64_t(y1) + 1, x1, std::int64_t(y2) - 1, value, mode);
    if (x2 != x1) lineRaw(k, x2, std::int64_t(y1) + 1, x2, std::int64_t(y2) - 1, value, mode);
}

void drawPoly(std::span<const Point> points) {
    Kit& k = kit();
    if (drawable(k)) polyline(k, points, false);
}

}  // namespace graph
