#include "platform/fonts/tool/stroked_image.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/graph/font_format.h"

namespace fontbuild {

namespace fmt = graph::fontformat;

namespace {

constexpr int firstCode = 32;
constexpr int lastCode = 126;           // 127 is the house symbol, which the faces lack
constexpr int invertedQuestion = 168;   // made from '?' turned half a turn
constexpr int capitalTop = -12, baseline = 9;

void put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = std::uint8_t(value & 0xFF);
    out[at + 1] = std::uint8_t(value >> 8 & 0xFF);
}

int scaledWidth(const FaceSpec& face, const HersheyGlyph& glyph, char ch) {
    for (auto entry : face.widths)
        if (entry.ch == ch) return entry.width;
    return int(std::lround(double(glyph.right - glyph.left) * face.scaleX.num / face.scaleX.den));
}

// Half a turn about the middle of the glyph's box and of the capital band, so that the
// turned glyph keeps its place in the line.
HersheyGlyph turned(const HersheyGlyph& glyph) {
    HersheyGlyph out = glyph;
    for (auto& stroke : out.strokes)
        for (auto& p : stroke) p = {glyph.left + glyph.right - p.x, capitalTop + baseline - p.y};
    return out;
}

std::int8_t unit(int value, const char* what) {
    if (value <= fmt::penUp || value > 127)
        throw std::runtime_error(std::string("font build: coordinate out of range: ") + what);
    return std::int8_t(value);
}

}  // namespace

std::vector<std::uint8_t> buildStrokedFont(const FaceSpec& face,
                                           const std::vector<HersheyGlyph>& glyphs) {
    if (glyphs.size() < std::size_t(lastCode - firstCode + 1))
        throw std::runtime_error(std::string("font build: too few glyphs in ") + face.file);

    std::vector<std::optional<HersheyGlyph>> byCode(fmt::glyphCount);
    std::vector<int> advance(fmt::glyphCount, 0);
    for (int code = firstCode; code <= lastCode; ++code) {
        byCode[code] = glyphs[code - firstCode];
        advance[code] = scaledWidth(face, *byCode[code], char(code));
    }
    byCode[invertedQuestion] = turned(*byCode['?']);
    advance[invertedQuestion] = advance['?'];

    std::vector<std::uint8_t> out(fmt::vertexOffset, 0);
    out[0] = fmt::formatVersion;
    put16(out, 2, face.scaleX.num);
    put16(out, 4, face.scaleX.den);
    put16(out, 6, face.scaleY.num);
    put16(out, 8, face.scaleY.den);
    out[10] = std::uint8_t(std::lround(double(face.bottom - face.top) * face.scaleY.num /
                                       face.scaleY.den));

    std::size_t vertexCount = 0;
    for (std::size_t code = 0; code < fmt::glyphCount; ++code) {
        const std::size_t record = fmt::glyphTableOffset + code * fmt::glyphRecordSize;
        const std::size_t first = vertexCount;
        if (byCode[code]) {
            const auto& glyph = *byCode[code];
            bool firstStroke = true;
            for (const auto& stroke : glyph.strokes) {
                if (!firstStroke) {
                    out.push_back(std::uint8_t(fmt::penUp));
                    out.push_back(0);
                    ++vertexCount;
                }
                firstStroke = false;
                for (auto p : stroke) {
                    out.push_back(std::uint8_t(unit(p.x - glyph.left, "x")));
                    out.push_back(std::uint8_t(unit(p.y - face.top, "y")));
                    ++vertexCount;
                }
            }
        }
        if (advance[code] < 0 || advance[code] > 255 || vertexCount > 0xFFFF)
            throw std::runtime_error("font build: glyph does not fit the format");
        out[record] = std::uint8_t(advance[code]);
        put16(out, record + 1, int(first));
        put16(out, record + 3, int(vertexCount - first));
    }
    return out;
}

}  // namespace fontbuild
