// Stroked font data: the checks that make every later read stay inside the font, and the
// glyphs decoded into one vertex array.

#include "platform/graph/font_stroke.h"

#include <algorithm>

#include "platform/graph/font_format.h"

namespace graph::detail {

namespace fmt = fontformat;

namespace {

// The caller checks that at + 1 is inside the data. Both bytes promote to int before the shift, so
// the result is 0 to 65535, never negative.
int read16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | b[at + 1] << 8; }

std::size_t read32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::size_t(read16(b, at)) | std::size_t(read16(b, at + 2)) << 16;
}

}  // namespace

std::optional<StrokeFont> StrokeFont::parse(std::span<const std::uint8_t> data) {
    // Both blocks go through this same function, so each gets the full checks. The length is
    // compared with what follows the header before anything is cut, because first() and subspan()
    // check nothing themselves.
    if (data.size() >= fmt::pairHeaderSize && data[0] == fmt::pairVersion) {
        const std::size_t length = read32(data, 2);
        const auto rest = data.subspan(fmt::pairHeaderSize);
        if (length > rest.size()) return std::nullopt;
        auto small = parse(rest.first(length));
        auto font = parse(rest.subspan(length));
        // One level only: a block is a design, not a further pair.
        if (!small || !font || small->small_ || font->small_) return std::nullopt;
        // Held by shared pointer, so the small design keeps its address when the font is copied or
        // moved; scaleFont compares designs by address.
        font->small_ = std::make_shared<const StrokeFont>(std::move(*small));
        font->smallUpTo_ = data[1];
        return font;
    }
    if (data.size() < fmt::vertexOffset || data[0] != fmt::formatVersion) return std::nullopt;
    StrokeFont font;
    font.scaleX_ = {read16(data, 2), read16(data, 4)};
    font.scaleY_ = {read16(data, 6), read16(data, 8)};
    font.cellHeight_ = data[10];
    font.baseline_ = data[1];
    font.smallestHeight_ = {data[11], 16};
    if (font.scaleX_.den == 0 || font.scaleY_.den == 0) return std::nullopt;
    // Whole vertices only: an odd last byte is dropped by the division.
    const std::size_t stored = (data.size() - fmt::vertexOffset) / fmt::vertexSize;
    bool any = false;
    Bounds& b = font.bounds_;
    for (std::size_t code = 0; code < fmt::glyphCount; ++code) {
        const std::size_t at = fmt::glyphTableOffset + code * fmt::glyphRecordSize;
        const auto first = std::size_t(read16(data, at + 1));
        const auto count = std::size_t(read16(data, at + 3));
        if (first + count > stored) return std::nullopt;
        // The index is rebased to vertices_, so glyphs that share vertices in the data each get
        // their own copy.
        font.glyphs_[code] = {std::uint32_t(font.vertices_.size()), std::uint16_t(count), data[at]};
        for (std::size_t i = first; i < first + count; ++i) {
            const std::size_t v = fmt::vertexOffset + i * fmt::vertexSize;
            const Packed p{std::int8_t(data[v]), std::int8_t(data[v + 1])};
            font.vertices_.push_back(p);
            // A pen lift's x of -128 is a marker; counted as a place it would stretch the bounds
            // to the left.
            if (p.x == fmt::penUp) continue;
            // Starting from the first drawn vertex keeps the default zeros from counting as a
            // point of the font.
            if (!any) b = {p.x, p.x, p.y, p.y};
            any = true;
            b = {std::min<int>(b.minX, p.x), std::max<int>(b.maxX, p.x), std::min<int>(b.minY, p.y),
                 std::max<int>(b.maxY, p.y)};
        }
    }
    return font;
}

const StrokeFont& StrokeFont::designFor(int multY, int divY) const {
    // Cross-multiplied form of multY/divY <= smallUpTo_/16. With smallUpTo_ 8, 2/4 gives 32 <= 32
    // and takes the small design; 3/4 gives 48 > 32 and stays here.
    if (small_ && std::int64_t(multY) * 16 <= std::int64_t(smallUpTo_) * divY) return *small_;
    return *this;
}

StrokeFont::Vertex StrokeFont::vertex(std::uint8_t code, std::size_t index) const {
    // The index is not checked here; it must be below vertexCount(code).
    const Packed p = strokes(code)[index];
    if (p.x == fmt::penUp) return {0, 0, true};
    return {p.x, p.y, false};
}

}  // namespace graph::detail
