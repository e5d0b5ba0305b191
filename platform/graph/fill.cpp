// Fill styles: the twelve standard 8x8 patterns, aligned to the screen, and bar.

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/graph/detail.h"
#include "platform/graph/raster.h"

namespace graph::detail {
namespace {

// One byte per row, the leftmost pixel in the high bit; the row and column of a pixel are
// its screen coordinates modulo 8, so neighbouring shapes' patterns line up.
constexpr std::array<std::array<std::uint8_t, 8>, 12> patterns{{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // line
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slash
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slash
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslash
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light backslash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dot
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dot
}};

}  // namespace

void fillSpan(Kit& k, std::int64_t y, std::int64_t x1, std::int64_t x2) {
    if (y < 0 || y >= k.info.height) return;
    std::uint8_t bits = patterns[std::size_t(k.fillPattern)][std::size_t(y & 7)];
    std::uint8_t fg = ink(k, k.fillColour);
    if (bits == 0xFF || bits == 0x00) {
        spanRaw(k, y, x1, x2, bits ? fg : 0, copyPut);
        return;
    }
    x1 = std::max<std::int64_t>(x1, 0);
    x2 = std::min<std::int64_t>(x2, k.info.width - 1);
    if (x1 > x2) return;
    // The row's eight pixel values, repeated along the span.
    std::array<std::uint8_t, 8> cells{};
    for (int i = 0; i < 8; ++i) cells[std::size_t(i)] = (bits >> (7 - i)) & 1 ? fg : 0;
    std::uint8_t* p = rowOf(k, y);
    for (std::int64_t x = x1; x <= x2; ++x) p[x] = cells[std::size_t(x & 7)];
}

}  // namespace graph::detail

namespace graph {

using namespace detail;

void setFillStyle(int pattern, int color) {
    if (pattern < emptyFill || pattern > closeDotFill) {
        setResult(grError);
        return;
    }
    kit().fillPattern = pattern;
    kit().fillColour = color;
}

FillSettings getFillSettings() { return {kit().fillPattern, kit().fillColour}; }

void bar(int x1, int y1, int x2, int y2) {
    Kit& k = kit();
    if (!drawable(k)) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    noteErased(x1, y1, x2, y2);
    int top = std::max(y1, 0);
    int bottom = std::min(y2, k.info.height - 1);
    for (int y = top; y <= bottom; ++y) fillSpan(k, y, x1, x2);
}

}  // namespace graph
