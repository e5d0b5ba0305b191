// Stroked font data: the checks that make every later read stay inside the image.

#include "platform/graph/font_stroke.h"

#include "platform/graph/font_format.h"

namespace graph::detail {

namespace fmt = fontformat;

namespace {

int read16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | b[at + 1] << 8; }

std::size_t record(std::uint8_t code) { return fmt::glyphTableOffset + code * fmt::glyphRecordSize; }

}  // namespace

std::optional<StrokeFont> StrokeFont::parse(std::span<const std::uint8_t> data) {
    if (data.size() < fmt::vertexOffset || data[0] != fmt::formatVersion) return std::nullopt;
    StrokeFont font;
    font.scaleX_ = {read16(data, 2), read16(data, 4)};
    font.scaleY_ = {read16(data, 6), read16(data, 8)};
    font.cellHeight_ = data[10];
    font.baseline_ = data[1];
    font.smallestHeight_ = {data[11], 16};
    if (font.scaleX_.den == 0 || font.scaleY_.den == 0) return std::nullopt;
    const std::size_t vertices = (data.size() - fmt::vertexOffset) / fmt::vertexSize;
    for (int code = 0; code < int(fmt::glyphCount); ++code) {
        const std::size_t at = record(std::uint8_t(code));
        const std::size_t first = std::size_t(read16(data, at + 1));
        const std::size_t count = std::size_t(read16(data, at + 3));
        if (first + count > vertices) return std::nullopt;
    }
    font.data_.assign(data.begin(), data.end());
    return font;
}

int StrokeFont::advance(std::uint8_t code) const { return data_[record(code)]; }

std::size_t StrokeFont::vertexCount(std::uint8_t code) const {
    return std::size_t(read16(data_, record(code) + 3));
}

StrokeFont::Vertex StrokeFont::vertex(std::uint8_t code, std::size_t index) const {
    const std::size_t at =
        fmt::vertexOffset + (std::size_t(read16(data_, record(code) + 1)) + index) * fmt::vertexSize;
    const auto x = std::int8_t(data_[at]);
    if (x == fmt::penUp) return {0, 0, true};
    return {x, std::int8_t(data_[at + 1]), false};
}

}  // namespace graph::detail
