#pragma once

// A stroked font image's data, checked and decoded once at registration.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace graph::detail {

struct Ratio {
    int num = 1;
    int den = 1;
};

class StrokeFont {
public:
    struct Vertex {
        int x = 0;
        int y = 0;
        bool penUp = false;  // lift the pen; x and y mean nothing then
    };
    // A vertex as stored: font units from the cell's top-left; x == fontformat::penUp
    // lifts the pen.
    struct Packed {
        std::int8_t x = 0;
        std::int8_t y = 0;
    };
    // The smallest and largest coordinates of any vertex of the font, in font units.
    struct Bounds {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
    };

    // The font decoded from `data` (the image without its header), or nothing if it is
    // malformed.
    static std::optional<StrokeFont> parse(std::span<const std::uint8_t> data);

    // The design that draws the font at multY/divY of its design height: its small sizes'
    // own, where it has one and the height is one of them, or this one.
    const StrokeFont& designFor(int multY, int divY) const;

    int advance(std::uint8_t code) const { return glyphs_[code].advance; }  // design pixels
    std::span<const Packed> strokes(std::uint8_t code) const {
        const Glyph& g = glyphs_[code];
        return std::span(vertices_).subspan(g.first, g.count);
    }
    std::size_t vertexCount(std::uint8_t code) const { return glyphs_[code].count; }
    Vertex vertex(std::uint8_t code, std::size_t index) const;

    Ratio scaleX() const { return scaleX_; }  // design-size pixels per font unit
    Ratio scaleY() const { return scaleY_; }
    int cellHeight() const { return cellHeight_; }
    int baseline() const { return baseline_; }                // font units from the cell's top
    Ratio smallestHeight() const { return smallestHeight_; }  // of the design size; 0: none
    Bounds bounds() const { return bounds_; }

private:
    struct Glyph {
        std::uint32_t first = 0;
        std::uint16_t count = 0;
        std::uint8_t advance = 0;
    };
    std::array<Glyph, 256> glyphs_{};
    std::vector<Packed> vertices_;
    Ratio scaleX_, scaleY_;
    int cellHeight_ = 0;
    int baseline_ = 0;
    Ratio smallestHeight_{0, 16};
    Bounds bounds_;
    std::shared_ptr<const StrokeFont> small_;  // the small sizes' design, if any
    int smallUpTo_ = 0;                        // sixteenths of the design height
};

}  // namespace graph::detail
