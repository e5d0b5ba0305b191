#pragma once

// Private to the kit: the framebuffer primitives every shape is made of. Coordinates are
// 64-bit so that a shape's arithmetic never overflows however far off screen it lies; each
// primitive draws only what falls on the screen.

#include <cstdint>

#include "platform/graph/detail.h"
#include "platform/graph/kit_state.h"

namespace graph::detail {

// The pixel value a colour number leaves on the current mode (two-colour modes keep bit 0).
inline std::uint8_t ink(int colour) { return std::uint8_t(colour) & kit().colourMask; }

inline bool onScreen(std::int64_t x, std::int64_t y) {
    const Kit& k = kit();
    return x >= 0 && y >= 0 && x < k.info.width && y < k.info.height;
}

inline std::uint8_t* rowOf(std::int64_t y) {
    Kit& k = kit();
    return k.pixels.data() + std::size_t(y) * std::size_t(k.info.width);
}

// One pixel, already masked, with `mode` (copyPut or xorPut).
inline void plotRaw(std::int64_t x, std::int64_t y, std::uint8_t value, int mode) {
    if (!onScreen(x, y)) return;
    std::uint8_t& p = rowOf(y)[x];
    p = mode == xorPut ? std::uint8_t(p ^ value) : value;
}

// The pixels x1..x2 (inclusive, x1 <= x2) of row y.
void spanRaw(std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint8_t value, int mode);
// The pixels x1..x2 of row y in the current fill style and colour (always copied).
void fillSpan(std::int64_t y, std::int64_t x1, std::int64_t x2);

// Which ends of a line to draw: polylines leave out each segment's last point, so that a
// shared vertex is not drawn twice (it would vanish in XOR mode).
enum class Ends { both, skipLast };
void lineRaw(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             std::uint8_t value, int mode, Ends ends = Ends::both);

// (a * b) / c rounded to nearest (halves up), exact for any 32-bit inputs; c != 0.
std::int64_t mulDivRound(std::int64_t a, std::int64_t b, std::int64_t c);

// Nothing is drawn before initGraph; a call then records grNoInitGraph.
bool drawable();

}  // namespace graph::detail
