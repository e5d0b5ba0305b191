// Text layout. All arithmetic is integer so that every run puts the same pixels.

#include "platform/graph/font_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/graph/font_bitmap.h"
#include "platform/graph/font_format.h"
#include "platform/graph/raster.h"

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

// table[i] = floor((start + i * step) / den) for every i (den > 0, step >= 0): one
// division, then a quotient and remainder carried along.
void floorSteps(std::array<std::int64_t, 256>& table, std::int64_t start, std::int64_t step,
                std::int64_t den) {
    std::int64_t q = start / den, r = start % den;
    if (r < 0) {
        r += den;
        --q;
    }
    const std::int64_t stepQ = step / den, stepR = step % den;
    for (auto& entry : table) {
        entry = q;
        q += stepQ;
        r += stepR;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
}

// Rows of a glyph's font units: in proportion to the size; below the font's smallest
// height (but at least half of it), at that height, standing on the baseline that the size
// asked for puts. Lower still, the glyphs scale as asked: nothing of them survives there,
// and twice their size they would overrun the text's place.
struct VerticalPlacement {
    std::int64_t num, den;  // pixels per font unit
    std::int64_t baseline = 0, baselineRow = 0;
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

// Places points of the horizontal layout, turned a quarter for vertical text so that it
// reads from bottom to top inside the same top-left corner; every line is clipped.
struct Placer {
    Kit& k;
    int x, y;
    std::int64_t width;
    bool vertical;
    std::uint8_t value;
    int mode;

    void line(std::int64_t u1, std::int64_t v1, std::int64_t u2, std::int64_t v2) const {
        if (vertical)
            lineRaw(k, clampCoordinate(x + v1), clampCoordinate(y + width - u1),
                    clampCoordinate(x + v2), clampCoordinate(y + width - u2), value, mode);
        else
            lineRaw(k, clampCoordinate(x + u1), clampCoordinate(y + v1), clampCoordinate(x + u2),
                    clampCoordinate(y + v2), value, mode);
    }
};

// The strokes of one glyph whose every point is known to be on the screen, from the
// cell's corner (x, y).
template <class Put>
void glyphInside(Kit& k, const ScaledFont& s, std::span<const StrokeFont::Packed> strokes, int x,
                 int y, Put put) {
    std::uint8_t* pixels = k.pixels.data();
    const int width = k.info.width;
    bool penDown = false;
    int lastX = 0, lastY = 0;
    for (const auto v : strokes) {
        if (v.x == fontformat::penUp) {
            penDown = false;
            continue;
        }
        const int px = x + int(s.x[std::size_t(v.x + 128)]);
        const int py = y + int(s.y[std::size_t(v.y + 128)]);
        if (penDown) lineInside(pixels, width, lastX, lastY, px, py, put);
        penDown = true;
        lastX = px;
        lastY = py;
    }
}

// Any glyph, through the clipped lines.
void glyphClipped(const ScaledFont& s, std::span<const StrokeFont::Packed> strokes,
                  std::int64_t cellX, const Placer& place) {
    bool penDown = false;
    std::int64_t lastU = 0, lastV = 0;
    for (const auto v : strokes) {
        if (v.x == fontformat::penUp) {
            penDown = false;
            continue;
        }
        const std::int64_t u = cellX + s.x[std::size_t(v.x + 128)];
        const std::int64_t w = s.y[std::size_t(v.y + 128)];
        if (penDown) place.line(lastU, lastV, u, w);
        penDown = true;
        lastU = u;
        lastV = w;
    }
}

// The pixels of a glyph drawn whole with its corner at `corner`, made on the screen itself
// by the same walk that draws strokes, so they are the pixels the strokes put.
const ScaledFont::Pixels& glyphPixels(Kit& k, ScaledFont& s, std::uint8_t code,
                                      std::uint8_t* corner, int x, int y) {
    ScaledFont::Pixels& g = s.glyphs[code];
    if (g.made) return g;
    std::vector<std::int32_t> covered;
    glyphInside(k, s, s.font->strokes(code), x, y,
                [&](std::uint8_t& p) { covered.push_back(std::int32_t(&p - corner)); });
    std::sort(covered.begin(), covered.end());
    std::vector<std::int32_t> odd;
    g.first = std::uint32_t(s.offsets.size());
    for (std::size_t i = 0, j = 0; i < covered.size(); i = j) {
        while (j < covered.size() && covered[j] == covered[i]) ++j;
        s.offsets.push_back(covered[i]);
        if ((j - i) % 2 == 1) odd.push_back(covered[i]);
    }
    g.copied = std::uint32_t(s.offsets.size() - g.first);
    g.flipped = std::uint32_t(odd.size());
    s.offsets.insert(s.offsets.end(), odd.begin(), odd.end());
    g.made = true;
    return g;
}

}  // namespace

CharScale sizeScale(int charSize) {
    const int n = std::clamp(charSize, 1, maxCharSize);
    return {n, sizeQuarters, n, sizeQuarters};
}

ScaledFont& scaleFont(ScaledFonts& cache, const StrokeFont& whole, const CharScale& scale) {
    const StrokeFont& font = whole.designFor(scale.multY, scale.divY);
    for (auto& s : cache.sizes)
        if (s.font == &font && s.scale == scale) return s;
    ScaledFont& out = cache.sizes[cache.next];
    cache.next = (cache.next + 1) % cache.sizes.size();
    out.font = &font;
    out.scale = scale;
    out.rowWidth = 0;  // no glyph pixels yet
    // Unit u lands at roundDiv(u num, den) (on x) and at that from the baseline's row (on
    // y). Units run from -128 (table index 0).
    auto axis = [](std::array<std::int64_t, 256>& table, std::int64_t num, std::int64_t den,
                   std::int64_t from, std::int64_t fromRow) {
        floorSteps(table, 2 * (-128 - from) * num + den, 2 * num, 2 * den);
        for (auto& v : table) v += fromRow;
    };
    axis(out.x, std::int64_t(font.scaleX().num) * scale.multX,
         std::int64_t(font.scaleX().den) * scale.divX, 0, 0);
    const VerticalPlacement rows =
        verticalPlacement(font, std::int64_t(font.scaleY().num) * scale.multY,
                          std::int64_t(font.scaleY().den) * scale.divY);
    axis(out.y, rows.num, rows.den, rows.baseline, rows.baselineRow);
    // A character's advance: its width times multX/divX, rounded down.
    floorSteps(out.advance, 0, scale.multX, scale.divX);
    const auto b = font.bounds();
    // The tables only grow, so the font's extreme units give its reach.
    out.minX = out.x[std::size_t(b.minX + 128)];
    out.maxX = out.x[std::size_t(b.maxX + 128)];
    out.minY = out.y[std::size_t(b.minY + 128)];
    out.maxY = out.y[std::size_t(b.maxY + 128)];
    return out;
}

void forget(ScaledFonts& cache) {
    for (auto& s : cache.sizes) s.font = nullptr;
}

TextBox strokeTextBox(const ScaledFont& s, std::string_view text) {
    std::int64_t width = 0;
    for (char c : text) width += s.advance[s.font->advance(std::uint8_t(c))];
    const std::int64_t height = std::int64_t(s.font->cellHeight()) * s.scale.multY / s.scale.divY;
    return {clampCoordinate(width), clampCoordinate(height)};
}

void strokeText(Kit& k, ScaledFont& s, std::string_view text, int x, int y, bool vertical,
                std::uint8_t value, int mode) {
    const Placer place{k, x, y, vertical ? strokeTextBox(s, text).width : 0, vertical, value, mode};
    if (s.rowWidth != k.info.width) {
        s.rowWidth = k.info.width;
        s.glyphs = {};
        s.offsets.clear();
    }
    // Horizontal text whose rows are on the screen is drawn glyph by glyph from the glyphs'
    // pixels wherever the glyph's whole reach is on the screen too.
    const bool rowsInside =
        !vertical && y + s.minY >= 0 && y + s.maxY < std::int64_t(k.info.height);
    std::uint8_t* const rowStart = k.pixels.data() + std::ptrdiff_t(y) * k.info.width;
    std::int64_t cellX = 0;
    for (char c : text) {
        const auto code = std::uint8_t(c);
        const std::int64_t left = x + cellX;
        if (rowsInside && left + s.minX >= 0 && left + s.maxX < std::int64_t(k.info.width)) {
            std::uint8_t* corner = rowStart + left;
            const auto& g = glyphPixels(k, s, code, corner, int(left), y);
            const std::int32_t* o = s.offsets.data() + g.first;
            if (mode == xorPut) {
                for (const std::int32_t* p = o + g.copied; p != o + g.copied + g.flipped; ++p)
                    corner[*p] ^= value;
            } else {
                for (const std::int32_t* p = o; p != o + g.copied; ++p) corner[*p] = value;
            }
        } else {
            glyphClipped(s, s.font->strokes(code), cellX, place);
        }
        cellX += s.advance[s.font->advance(code)];
        if (cellX > coordinateLimit) break;  // the rest is far off any screen
    }
}

TextBox bitmapTextBox(std::string_view text, int size) {
    const std::int64_t cell = std::int64_t(fontformat::bitmapGlyphBytes) * std::max(size, 1);
    return {clampCoordinate(cell * std::int64_t(text.size())), clampCoordinate(cell)};
}

void bitmapText(Kit& k, std::string_view text, int x, int y, int size, bool vertical,
                std::uint8_t value, int mode) {
    const auto glyphs = bitmapFont();
    const std::int64_t n = std::max(size, 1);
    const std::int64_t cell = std::int64_t(fontformat::bitmapGlyphBytes) * n;
    const Placer place{k,        x,     y,   vertical ? bitmapTextBox(text, size).width - 1 : 0,
                       vertical, value, mode};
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
