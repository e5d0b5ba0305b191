#pragma once

// A stroked font image's data, checked once at registration and read glyph by glyph.

#include <cstdint>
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

    // A copy of `data` (the image without its header), or nothing if it is malformed.
    static std::optional<StrokeFont> parse(std::span<const std::uint8_t> data);

    int advance(std::uint8_t code) const;  // design-size pixels
    std::size_t vertexCount(std::uint8_t code) const;
    Vertex vertex(std::uint8_t code, std::size_t index) const;

    Ratio scaleX() const { return scaleX_; }  // design-size pixels per font unit
    Ratio scaleY() const { return scaleY_; }
    int cellHeight() const { return cellHeight_; }
    int baseline() const { return baseline_; }  // font units from the cell's top
    Ratio smallestHeight() const { return smallestHeight_; }  // of the design size; 0: none

private:
    std::vector<std::uint8_t> data_;
    Ratio scaleX_, scaleY_;
    int cellHeight_ = 0;
    int baseline_ = 0;
    Ratio smallestHeight_{0, 16};
};

}  // namespace graph::detail
