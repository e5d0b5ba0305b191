// Text layout. All arithmetic is integer so that every run puts the same pixels.

#include "platform/graph/font_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/graph/font_bitmap.h"

namespace graph::detail {

namespace {

// Size n is n quarters of the design size: size 4 draws a font as designed, and the
// slides' sizes (2 for the headlines, 6 for the exit dialog) are half and one and a half.
constexpr int sizeQuarters = 4;

// Far beyond any screen, but safe to add to and to hand on as int.
constexpr std::int64_t coordinateLimit = std::int64_t(1) << 29;

int clampCoordinate(std::int64_t v) {
    return int(std::clamp(v, -coordinateLimit, coordinateLimit));
}

// floor(a / b + 1/2) for b > 0: halves round up, so a shifted text keeps its shape.
std::int64_t roundDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t n = 2 * a + b, d = 2 * b;
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

std::int64_t advanceOf(int width, const CharScale& s) {
    return s.divX > 0 ? std::int64_t(width) * s.multX / s.divX : 0;
}

// Places points of the horizontal layout, turned a quarter for vertical text so that it
// reads from bottom to top inside the same top-left corner.
struct Placer {
    int x, y;
    std::int64_t width;
    bool vertical;
    TextSink& sink;

    void line(std::int64_t u1, std::int64_t v1, std::int64_t u2, std::int64_t v2) const {
        if (vertical)
            sink.line(clampCoordinate(x + v1), clampCoordinate(y + width - u1),
                      clampCoordinate(x + v2), clampCoordinate(y + width - u2));
        else
            sink.line(clampCoordinate(x + u1), clampCoordinate(y + v1),
                      clampCoordinate(x + u2), clampCoordinate(y + v2));
    }
};

// Rows of a glyph's font units: in proportion to the size; below the font's smallest
// height (but at least half of it), at that height, standing on the baseline that the size
// asked for puts. Lower still, the glyphs scale as asked: nothing of them survives there,
// and twice their size they would overrun the text's place.
struct VerticalPlacement {
    std::int64_t num, den;  // pixels per font unit
    std::int64_t baseline = 0, baselineRow = 0;

    std::int64_t row(std::int64_t y) const {
        return baselineRow + roundDiv((y - baseline) * num, den);
    }
};

// a/b < c/d for non-negative numerators and positive denominators, without products that
// could overflow: the integer parts first, then the reciprocals of what remains.
bool lessRatio(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    for (bool flipped = false;; flipped = !flipped) {
        const std::int64_t i = a / b, j = c / d;
        if (i != j) return (i < j) != flipped;
        a %= b;
        c %= d;
        if (a == 0 || c == 0) {
            if (a == c) return false;  // equal
            return (a == 0) != flipped;
        }
        std::swap(a, b);
        std::swap(c, d);
    }
}

VerticalPlacement verticalPlacement(const StrokeFont& font, std::int64_t numY, std::int64_t denY) {
    const Ratio least = font.smallestHeight();
    const std::int64_t leastNum = std::int64_t(font.scaleY().num) * least.num;
    const std::int64_t leastDen = std::int64_t(font.scaleY().den) * least.den;
    if (leastNum == 0 || !lessRatio(numY, denY, leastNum, leastDen) ||
        lessRatio(2 * numY, denY, leastNum, leastDen))
        return {numY, denY};
    const std::int64_t baseline = font.baseline();
    return {leastNum, leastDen, baseline, roundDiv(baseline * numY, denY)};
}

}  // namespace

CharScale sizeScale(int charSize) {
    const int n = std::clamp(charSize, 1, maxCharSize);
    return {n, sizeQuarters, n, sizeQuarters};
}

int scaledAdvance(int width, const CharScale& scale) {
    return clampCoordinate(advanceOf(width, scale));
}

TextBox strokeTextBox(const StrokeFont& font, std::string_view text, const CharScale& scale) {
    std::int64_t width = 0;
    for (char c : text) width += advanceOf(font.advance(std::uint8_t(c)), scale);
    const std::int64_t height =
        scale.divY > 0 ? std::int64_t(font.cellHeight()) * scale.multY / scale.divY : 0;
    return {clampCoordinate(width), clampCoordinate(height)};
}

void strokeText(const StrokeFont& font, std::string_view text, int x, int y,
                const CharScale& scale, bool vertical, TextSink& sink) {
    if (scale.divX <= 0 || scale.divY <= 0) return;
    const std::int64_t numX = std::int64_t(font.scaleX().num) * scale.multX;
    const std::int64_t denX = std::int64_t(font.scaleX().den) * scale.divX;
    const std::int64_t numY = std::int64_t(font.scaleY().num) * scale.multY;
    const std::int64_t denY = std::int64_t(font.scaleY().den) * scale.divY;
    const VerticalPlacement rows = verticalPlacement(font, numY, denY);
    const Placer place{x, y, vertical ? strokeTextBox(font, text, scale).width : 0, vertical, sink};

    std::int64_t cellX = 0;
    for (char c : text) {
        const auto code = std::uint8_t(c);
        const std::size_t count = font.vertexCount(code);
        bool penDown = false;
        std::int64_t lastU = 0, lastV = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto v = font.vertex(code, i);
            if (v.penUp) {
                penDown = false;
                continue;
            }
            const std::int64_t u = cellX + roundDiv(v.x * numX, denX);
            const std::int64_t w = rows.row(v.y);
            if (penDown) place.line(lastU, lastV, u, w);
            penDown = true;
            lastU = u;
            lastV = w;
        }
        cellX += advanceOf(font.advance(code), scale);
        if (cellX > coordinateLimit) break;  // the rest is far off any screen
    }
}

TextBox bitmapTextBox(std::string_view text, int size) {
    const std::int64_t cell = std::int64_t(fontformat::bitmapGlyphBytes) * std::max(size, 1);
    return {clampCoordinate(cell * std::int64_t(text.size())), clampCoordinate(cell)};
}

void bitmapText(std::string_view text, int x, int y, int size, bool vertical, TextSink& sink) {
    const auto glyphs = bitmapFont();
    const std::int64_t n = std::max(size, 1);
    const std::int64_t cell = std::int64_t(fontformat::bitmapGlyphBytes) * n;
    const Placer place{x, y, vertical ? bitmapTextBox(text, size).width - 1 : 0, vertical, sink};
    std::int64_t cellX = 0;
    for (char c : text) {
        const auto rows = glyphs.subspan(std::uint8_t(c) * fontformat::bitmapGlyphBytes,
                                         fontformat::bitmapGlyphBytes);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Each run of lit pixels is one line per pixel row of the enlarged glyph.
            for (int bit = 0; bit < 8;) {
                if (!(rows[row] & (0x80 >> bit))) {
                    ++bit;
                    continue;
                }
                int end = bit;
                while (end + 1 < 8 && (rows[row] & (0x80 >> (end + 1)))) ++end;
                for (std::int64_t dy = 0; dy < n; ++dy) {
                    const std::int64_t v = std::int64_t(row) * n + dy;
                    place.line(cellX + bit * n, v, cellX + (end + 1) * n - 1, v);
                }
                bit = end + 1;
            }
        }
        cellX += cell;
        if (cellX > coordinateLimit) break;
    }
}

}  // namespace graph::detail
