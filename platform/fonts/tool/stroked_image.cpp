/*
 * Turns stroke glyphs into cells and cells into the bytes of a linked stroked font. hersheyCells
 * moves a face's glyphs to the cell's origin and scales only their advances; the points stay in
 * font units, and the scale travels with the font. completedFrom fills the gaps of one cell font
 * from another, converting points to the first one's units. strokedFontData then serialises a cell
 * font, checking that values fit their bytes, and pairedFontData joins two such results under one
 * header.
 */
#include "platform/fonts/tool/stroked_image.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/graph/font_format.h"

namespace fontbuild {

namespace fmt = graph::fontformat;

namespace {

constexpr int firstCode = 32;
constexpr int lastCode = 126;          // 127 is the house symbol, which the faces lack
constexpr int invertedQuestion = 168;  // made from '?' turned half a turn
constexpr int capitalTop = -12, baseline = 9;

// Stores the low byte first, so 300 becomes 44, 1. Both bytes must already exist in out.
void put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = std::uint8_t(value & 0xFF);
    out[at + 1] = std::uint8_t(value >> 8 & 0xFF);
}

// An entry in the face's width table wins over the glyph's bounds. Otherwise the bounds are
// scaled: the sans serif 'a', 19 units wide at 9/10, gives 17.1 and so advances 17 pixels.
int scaledWidth(const FaceSource& face, const HersheyGlyph& glyph, char ch) {
    for (auto entry : face.widths)
        if (entry.ch == ch) return entry.width;
    return int(std::lround(double(glyph.right - glyph.left) * face.scaleX.num / face.scaleX.den));
}

// Half a turn about the middle of the glyph's box and of the capital band, so that the
// turned glyph keeps its place in the line.
HersheyGlyph turned(const HersheyGlyph& glyph) {
    HersheyGlyph out = glyph;
    // The two y limits add up to -3, so -12 and 9 change places and a turned capital still fills
    // the same band.
    for (auto& stroke : out.strokes)
        for (auto& p : stroke) p = {glyph.left + glyph.right - p.x, capitalTop + baseline - p.y};
    return out;
}

// Moves the origin to the glyph's left bound and the cell's top edge. With top at -20, the
// baseline at 9 lands on 29.
CellGlyph placed(const FaceSource& face, const HersheyGlyph& glyph, int advance) {
    CellGlyph cell{advance, {}};
    for (const auto& stroke : glyph.strokes) {
        auto& out = cell.strokes.emplace_back();
        for (auto p : stroke) out.push_back({p.x - glyph.left, p.y - face.top});
    }
    return cell;
}

// The result refers either to the face's glyph or to the last element of parsed, so parsed must
// outlive its use and must not reallocate meanwhile.
const HersheyGlyph& replacement(const FaceSource& face, const HersheyGlyph& glyph, char ch,
                                std::vector<HersheyGlyph>& parsed) {
    for (auto entry : face.replacements) {
        if (entry.ch != ch) continue;
        auto glyphs = parseHershey(entry.record);
        if (glyphs.size() != 1)
            throw std::runtime_error(std::string("font build: bad replacement for ") + ch);
        parsed.push_back(std::move(glyphs.front()));
        return parsed.back();
    }
    return glyph;
}

// penUp is the marker for a lifted pen, so a coordinate must lie strictly above it; 127 is the
// most a signed byte holds.
std::int8_t unit(int value, const char* what) {
    if (value <= fmt::penUp || value > 127)
        throw std::runtime_error(std::string("font build: coordinate out of range: ") + what);
    return std::int8_t(value);
}

}  // namespace

// Glyphs are found by position, code 32 first, so 95 are needed and 'A' (65) is number 33. Codes
// outside 32 to 126 stay empty, except the inverted question mark.
CellFont hersheyCells(const FaceSource& face, const std::vector<HersheyGlyph>& glyphs) {
    if (glyphs.size() < std::size_t(lastCode - firstCode + 1))
        throw std::runtime_error(std::string("font build: too few glyphs in ") + face.file);
    // The cell height is in design-size pixels: 36 font units give 36 for triplex at 1/1 and 45
    // for sans serif at 5/4.
    CellFont font{
        face.scaleX,
        face.scaleY,
        int(std::lround(double(face.bottom - face.top) * face.scaleY.num / face.scaleY.den)),
        0,
        0,
        std::vector<std::optional<CellGlyph>>(fmt::glyphCount)};
    std::vector<HersheyGlyph> parsed;
    parsed.reserve(face.replacements.size());
    for (int code = firstCode; code <= lastCode; ++code) {
        const char ch = char(code);
        const HersheyGlyph& glyph = replacement(face, glyphs[code - firstCode], ch, parsed);
        font.glyphs[code] = placed(face, glyph, scaledWidth(face, glyph, ch));
        // Turned from the glyph chosen above, so a replaced '?' gives a matching inverted one with
        // the same advance.
        if (ch == '?')
            font.glyphs[invertedQuestion] = placed(face, turned(glyph), font.glyphs[code]->advance);
    }
    return font;
}

std::vector<std::uint8_t> strokedFontData(const CellFont& font) {
    if (font.glyphs.size() != fmt::glyphCount)
        throw std::runtime_error("font build: a font has 256 glyphs");
    // The header and glyph table are reserved as zeros and filled in by offset, while vertices are
    // appended behind them. Offsets stay valid when the vector grows.
    std::vector<std::uint8_t> out(fmt::vertexOffset, 0);
    out[0] = fmt::formatVersion;
    put16(out, 2, font.scaleX.num);
    put16(out, 4, font.scaleX.den);
    put16(out, 6, font.scaleY.num);
    put16(out, 8, font.scaleY.den);
    for (int value : {font.cellHeight, font.baseline, font.smallestHeight})
        if (value < 0 || value > 255)
            throw std::runtime_error("font build: metrics do not fit the format");
    out[1] = std::uint8_t(font.baseline);
    out[10] = std::uint8_t(font.cellHeight);
    out[11] = std::uint8_t(font.smallestHeight);

    std::size_t vertexCount = 0;
    for (std::size_t code = 0; code < fmt::glyphCount; ++code) {
        const std::size_t record = fmt::glyphTableOffset + code * fmt::glyphRecordSize;
        const std::size_t first = vertexCount;
        int advance = 0;
        // A missing glyph still gets a record, with advance 0 and no vertices.
        if (const auto& glyph = font.glyphs[code]) {
            advance = glyph->advance;
            bool firstStroke = true;
            for (const auto& stroke : glyph->strokes) {
                // The pen-up pair stands only between strokes and counts as a vertex: two strokes
                // of two points take five.
                if (!firstStroke) {
                    out.push_back(std::uint8_t(fmt::penUp));
                    out.push_back(0);
                    ++vertexCount;
                }
                firstStroke = false;
                for (auto p : stroke) {
                    out.push_back(std::uint8_t(unit(p.x, "x")));
                    out.push_back(std::uint8_t(unit(p.y, "y")));
                    ++vertexCount;
                }
            }
        }
        if (advance < 0 || advance > 255 || vertexCount > 0xFFFF)
            throw std::runtime_error("font build: glyph does not fit the format");
        out[record] = std::uint8_t(advance);
        // Start and count are in vertices of two bytes each, not in bytes. The check above keeps
        // both within 16 bits.
        put16(out, record + 1, int(first));
        put16(out, record + 3, int(vertexCount - first));
    }
    return out;
}

namespace {

// value * num / den to the nearest integer, halves up, as the kit places a unit.
int nearest(int value, std::int64_t num, std::int64_t den) {
    // Adding half before dividing rounds to nearest. The negative branch rounds down, as plain
    // division would cut towards zero: -3/2 gives -1.
    const std::int64_t twice = 2 * value * num + den, d = 2 * den;
    return int(twice >= 0 ? twice / d : -((-twice + d - 1) / d));
}

}  // namespace

// Glyphs the design has are kept. For sans serif the y factor is 45/64, so the baseline at 29
// becomes 20, the small design's own baseline level.
CellFont completedFrom(CellFont design, const CellFont& whole) {
    // One unit of whole is num / den units of design.
    const std::int64_t numX = std::int64_t(whole.scaleX.num) * design.scaleX.den,
                       denX = std::int64_t(whole.scaleX.den) * design.scaleX.num,
                       numY = std::int64_t(whole.scaleY.num) * design.scaleY.den,
                       denY = std::int64_t(whole.scaleY.den) * design.scaleY.num;
    for (std::size_t code = 0; code < design.glyphs.size() && code < whole.glyphs.size(); ++code) {
        if (design.glyphs[code] || !whole.glyphs[code]) continue;
        // Checked only when a glyph is really taken over, so a design that lacks none of the
        // other's glyphs may have another height.
        if (design.cellHeight != whole.cellHeight)
            throw std::runtime_error("font build: a design completed from cells of another height");
        // The advance is copied unscaled, being in design-size pixels already; only the points
        // change units.
        CellGlyph glyph = *whole.glyphs[code];
        for (auto& stroke : glyph.strokes)
            for (auto& p : stroke) p = {nearest(p.x, numX, denX), nearest(p.y, numY, denY)};
        design.glyphs[code] = std::move(glyph);
    }
    return design;
}

std::vector<std::uint8_t> pairedFontData(int upTo, const std::vector<std::uint8_t>& small,
                                         const std::vector<std::uint8_t>& large) {
    if (upTo < 1 || upTo > 255) throw std::runtime_error("font build: bad small-size limit");
    std::vector<std::uint8_t> out(fmt::pairHeaderSize, 0);
    out[0] = fmt::pairVersion;
    out[1] = std::uint8_t(upTo);
    // The small font's length takes bytes 2 to 5 as two 16-bit halves, low half first: 70000 is
    // stored as 4464 and 1. It tells where the large font begins, which has no length of its own
    // here.
    put16(out, 2, int(small.size() & 0xFFFF));
    put16(out, 4, int(small.size() >> 16 & 0xFFFF));
    out.insert(out.end(), small.begin(), small.end());
    out.insert(out.end(), large.begin(), large.end());
    return out;
}

}  // namespace fontbuild
