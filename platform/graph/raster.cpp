// The raster: pixels, spans and clipped lines straight into the framebuffer.

#include "platform/graph/raster.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/graph/detail.h"
#include "platform/graph/wide.h"

namespace graph::detail {
namespace {

Wide floorDiv(Wide a, Wide b) {  // b > 0
    Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Below this, products of two values and their doubles fit in 64 bits.
constexpr std::int64_t narrowLimit = std::int64_t(1) << 30;

bool narrow(std::int64_t v) { return v > -narrowLimit && v < narrowLimit; }

}  // namespace

std::int64_t mulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
    if (c < 0) {
        a = -a;
        c = -c;
    }
    if (narrow(a) && narrow(b) && narrow(c)) return roundDiv(a * b, c);
    return std::int64_t(floorDiv(2 * Wide(a) * b + c, 2 * Wide(c)));
}

void spanRaw(Kit& k, std::int64_t y, std::int64_t x1, std::int64_t x2, std::uint8_t value,
             int mode) {
    if (y < 0 || y >= k.info.height) return;
    x1 = std::max<std::int64_t>(x1, 0);
    x2 = std::min<std::int64_t>(x2, k.info.width - 1);
    if (x1 > x2) return;
    std::uint8_t* p = rowOf(k, y) + x1;
    auto n = std::size_t(x2 - x1 + 1);
    if (mode == xorPut) {
        for (std::size_t i = 0; i < n; ++i) p[i] ^= value;
    } else {
        std::memset(p, value, n);
    }
}

void lineRaw(Kit& k, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             std::uint8_t value, int mode, Ends ends) {
    bool skipFirst = false;
    bool skipLast = ends == Ends::skipLast;
    if (!skipLast && onScreen(k, x1, y1) && onScreen(k, x2, y2)) {
        if (mode == xorPut)
            lineInside(k.pixels.data(), k.info.width, int(x1), int(y1), int(x2), int(y2),
                       XorPixel{value});
        else
            lineInside(k.pixels.data(), k.info.width, int(x1), int(y1), int(x2), int(y2),
                       CopyPixel{value});
        return;
    }
    std::int64_t adx = x2 > x1 ? x2 - x1 : x1 - x2;
    std::int64_t ady = y2 > y1 ? y2 - y1 : y1 - y2;
    bool xMajor = adx >= ady;
    // Walk the major axis upwards, so a line and its reverse are the same pixels.
    if (xMajor ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(skipFirst, skipLast);
    }
    std::int64_t n = xMajor ? adx : ady;
    if (n == 0) {
        if (!skipFirst && !skipLast) plotRaw(k, x1, y1, value, mode);
        return;
    }
    std::int64_t major0 = xMajor ? x1 : y1;
    std::int64_t minor0 = xMajor ? y1 : x1;
    std::int64_t minorDelta = xMajor ? ady : adx;
    std::int64_t minorStep = (xMajor ? y2 - y1 : x2 - x1) >= 0 ? 1 : -1;
    std::int64_t majorLimit = (xMajor ? k.info.width : k.info.height) - 1;
    std::int64_t minorLimit = (xMajor ? k.info.height : k.info.width) - 1;

    // Only the steps whose major coordinate is on the screen are walked.
    std::int64_t iLo = std::max<std::int64_t>(skipFirst ? 1 : 0, -major0);
    std::int64_t iHi = std::min<std::int64_t>(skipLast ? n - 1 : n, majorLimit - major0);
    if (iLo > iHi) return;

    // Minor coordinate at step i: minor0 + step * floor((2 i d + n) / 2n).
    std::int64_t twoN = 2 * n;
    std::int64_t twoD = 2 * minorDelta;
    std::int64_t minor, rem;
    if (narrow(iLo) && narrow(minorDelta)) {
        const std::int64_t num = 2 * iLo * minorDelta + n;
        minor = minor0 + minorStep * (num / twoN);
        rem = num % twoN;
    } else {
        const Wide num = 2 * Wide(iLo) * minorDelta + n;
        minor = minor0 + minorStep * std::int64_t(num / twoN);
        rem = std::int64_t(num % twoN);
    }
    // Straight into the framebuffer: a major step moves one pixel or one row.
    auto width = std::int64_t(k.info.width);
    std::int64_t majorStride = xMajor ? 1 : width;
    std::int64_t minorStride = xMajor ? width : 1;
    std::uint8_t* base = k.pixels.data();
    auto walk = [&](auto put) {
        for (std::int64_t i = iLo; i <= iHi; ++i) {
            if (minor >= 0 && minor <= minorLimit) {
                put(base[(major0 + i) * majorStride + minor * minorStride]);
            } else if ((minorStep > 0) == (minor > minorLimit)) {
                break;  // left the screen for good
            }
            rem += twoD;
            if (rem >= twoN) {
                rem -= twoN;
                minor += minorStep;
            }
        }
    };
    if (mode == xorPut)
        walk(XorPixel{value});
    else
        walk(CopyPixel{value});
}

}  // namespace graph::detail

namespace graph {

using namespace detail;

void setColor(int color) { kit().colour = color; }
int getColor() { return kit().colour; }

void setWriteMode(int mode) {
    if (mode != copyPut && mode != xorPut) {
        setResult(grError);
        return;
    }
    kit().writeMode = mode;
}

void putPixel(int x, int y, int color) {
    Kit& k = kit();
    // A closed kit's screen is 0 x 0, so one test of the position covers both; off the
    // screen, drawable() records the error of a closed kit.
    if (unsigned(x) < unsigned(k.info.width) && unsigned(y) < unsigned(k.info.height))
        k.pixels.data()[unsigned(y) * unsigned(k.info.width) + unsigned(x)] = ink(k, color);
    else
        drawable(k);
}

int getPixel(int x, int y) {
    Kit& k = kit();
    if (!k.open || !onScreen(k, x, y)) return 0;
    return rowOf(k, y)[x];
}

void moveTo(int x, int y) {
    kit().cpX = x;
    kit().cpY = y;
}
int getX() { return kit().cpX; }
int getY() { return kit().cpY; }

void clearDevice() {
    Kit& k = kit();
    if (!drawable(k)) return;
    std::fill(k.pixels.begin(), k.pixels.end(), std::uint8_t(0));
    noteErased(0, 0, k.info.width - 1, k.info.height - 1);
    moveTo(0, 0);
}

}  // namespace graph
