// fillPoly: the polygon filled a row at a time (even-odd rule), then outlined.

#include <algorithm>

#include "platform/graph/raster.h"
#include "platform/graph/shapes.h"

namespace graph {

using namespace detail;

// Fills a polygon row by row between sorted pairs of edge crossings, then draws the outline over
// the fill in the current colour. Rows are clipped to the screen before the loop, so a huge
// polygon costs no more rows than the screen has. One or two points enclose nothing and get only
// an open outline.
void fillPoly(std::span<const Point> points) {
    Kit& k = kit();
    if (!drawable(k) || points.empty()) return;
    if (points.size() >= 3) {
        std::int64_t top = points[0].y, bottom = points[0].y;
        for (const Point& p : points) {
            top = std::min<std::int64_t>(top, p.y);
            bottom = std::max<std::int64_t>(bottom, p.y);
        }
        top = std::max<std::int64_t>(top, 0);
        bottom = std::min<std::int64_t>(bottom, k.info.height - 1);
        auto& xs = k.crossings;
        for (std::int64_t y = top; y <= bottom; ++y) {
            xs.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Point& a = points[i];
                const Point& b = points[(i + 1) % points.size()];
                if (a.y == b.y) continue;
                // Half-open in y, so a vertex between two edges counts once.
                if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
                // The edge from (0, 0) to (10, 4) meets row 1 at 2.5, which rounds up to 3.
                xs.push_back(
                    a.x + mulDivRound(y - a.y, std::int64_t(b.x) - a.x, std::int64_t(b.y) - a.y));
            }
            std::sort(xs.begin(), xs.end());
            // A closed polygon crosses each row an even number of times, so no crossing is left
            // unpaired. The row of the lowest vertex has none and is left to the outline.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) fillSpan(k, y, xs[i], xs[i + 1]);
        }
    }
    polyline(k, points, points.size() >= 3);
}

}  // namespace graph
