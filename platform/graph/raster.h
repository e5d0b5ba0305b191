#pragma once

// Private to the kit: the framebuffer primitives every shape is made of. Coordinates are
// 64-bit so that a shape's arithmetic never overflows however far off screen it lies; each
// primitive draws only what falls on the screen. Each takes the kit's state, fetched once
// by the operation that calls it.

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/graph/detail.h"
#include "platform/graph/kit_state.h"

namespace graph::detail {

// The pixel value a colour number leaves on the current mode (two-colour modes keep bit 0).
inline std::uint8_t ink(const Kit& k, int colour) { return std::uint8_t(colour) & k.colourMask; }

inline bool onScreen(const Kit& k, std::int64_t x, std::int64_t y) {
    // A negative coordinate is a huge unsigned one: one comparison per axis.
    return std::uint64_t(x) < std::uint64_t(k.info.width) &&
           std::uint64_t(y) < std::uint64_t(k.info.height);
}

inline std::uint8_t* rowOf(Kit& k, std::int64_t y) {
    return k.pixels.data() + std::size_t(y) * std::size_t(k.info.width);
}

// One pixel, already masked, with `mode` (copyPut or xorPut).
inline void plotRaw(Kit& k, std::int64_t x, std::int64_t y, std::uint8_t value, int mode) {
    if (!onScreen(k, x, y)) return;
    std::uint8_t& p = rowOf(k, y)[x];
    p = mode == xorPut ? std::uint8_t(p ^ value) : value;
}

// The pixels x1..x2 (inclusive, x1 <= x2) of row y.
void spanRaw(Kit& k, std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint8_t value,
             int mode);
// The pixels x1..x2 of row y in the current fill style and colour (always copied).
void fillSpan(Kit& k, std::int64_t y, std::int64_t x1, std::int64_t x2);

// Which ends of a line to draw: polylines leave out each segment's last point, so that a
// shared vertex is not drawn twice (it would vanish in XOR mode).
enum class Ends { both, skipLast };
void lineRaw(Kit& k, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             std::uint8_t value, int mode, Ends ends = Ends::both);

// What a line does to each pixel it covers.
struct CopyPixel {
    std::uint8_t value;
    void operator()(std::uint8_t& p) const { p = value; }
};
struct XorPixel {
    std::uint8_t value;
    void operator()(std::uint8_t& p) const { p ^= value; }
};

// The pixels lineRaw draws from (x1, y1) to (x2, y2), both ends included, for ends that are
// both known to be on the screen: no clipping and no wide arithmetic, for the many short
// strokes of text. The minor coordinate at major step i is
// minor1 + floor((2 i d + n) / 2n), walked with a remainder.
template <class Put>
inline void lineInside(std::uint8_t* pixels, int width, int x1, int y1, int x2, int y2, Put put) {
    const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    const bool xMajor = adx >= ady;
    // Walk the major axis upwards, so a line and its reverse are the same pixels.
    if (xMajor ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int n = xMajor ? adx : ady;
    const int twoN = 2 * n, twoD = 2 * (xMajor ? ady : adx);
    const int minorStep = (xMajor ? y2 - y1 : x2 - x1) >= 0 ? 1 : -1;
    const std::ptrdiff_t majorStride = xMajor ? 1 : width;
    const std::ptrdiff_t minorStride = (xMajor ? width : 1) * std::ptrdiff_t(minorStep);
    std::uint8_t* p = pixels + std::ptrdiff_t(y1) * width + x1;
    int rem = n;
    put(*p);
    for (int i = 0; i < n; ++i) {
        p += majorStride;
        rem += twoD;
        if (rem >= twoN) {
            rem -= twoN;
            p += minorStride;
        }
        put(*p);
    }
}

// floor(a / b + 1/2) for b > 0, when 2 a + b fits: halves round up, so a shifted text
// keeps its shape.
inline std::int64_t roundDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t n = 2 * a + b, d = 2 * b;
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// (a * b) / c rounded to nearest (halves up), exact for any 32-bit inputs; c != 0.
std::int64_t mulDivRound(std::int64_t a, std::int64_t b, std::int64_t c);

// Nothing is drawn before initGraph; a call then records grNoInitGraph.
inline bool drawable(Kit& k) {
    if (k.open) return true;
    k.result = grNoInitGraph;
    return false;
}

}  // namespace graph::detail
