#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/host/host.h"

// Private to the window host: the picture scaled so that every one of its pixels covers the
// same share of the window. A window pixel shows the average of the picture under it: where
// the window is a whole multiple of the picture, that is one picture pixel, shown whole;
// elsewhere an edge pixel mixes the two it straddles, so a one-pixel line keeps one weight
// wherever it lies, and never falls between two window pixels and vanishes.
namespace platform::window {

// One axis: the picture pixels that each of `to` window pixels covers, with their shares.
class AxisScale {
public:
    static constexpr int whole = 256;  // the shares of one window pixel add up to this
    struct Share {
        int pixel;   // picture pixel
        int weight;  // of `whole`
        bool operator==(const Share&) const = default;
    };

    AxisScale() = default;
    AxisScale(int from, int to);

    int to() const { return to_; }
    // Every window pixel shows one picture pixel (the window is a whole multiple, or the same).
    bool oneToOne() const { return to_ % from_ == 0; }
    std::span<const Share> of(int i) const {
        return {shares_.data() + start_[std::size_t(i)],
                shares_.data() + start_[std::size_t(i) + 1]};
    }
    // The window pixels that show any of picture pixels [first, last).
    std::pair<int, int> showing(int first, int last) const;

private:
    int from_ = 1, to_ = 0;
    std::vector<Share> shares_;
    std::vector<int> start_{0};  // by window pixel, into shares_; one more at the end
};

// The picture's pixels through its palette and both axes into 32-bit pixels of any channel
// order (other formats take each window pixel's largest share).
class PictureScale {
public:
    void layOut(int fromW, int fromH, int toW, int toH);
    void mapColours(std::span<const std::uint32_t> palette, const SDL_PixelFormat& format);
    const AxisScale& columns() const { return columns_; }
    const AxisScale& rows() const { return rows_; }

    // Draws rows [first, last) of the scaled picture at (x, y) of `out`, which is locked.
    void draw(const Surface& picture, SDL_Surface& out, int x, int y, int first, int last);

private:
    // Picture row p scaled across, in 0xRRGGBB: made the first time a draw asks for it.
    const std::uint32_t* across(const Surface& picture, int p);
    // 0xRRGGBB in the output's format.
    std::uint32_t pack(std::uint32_t rgb) const;

    AxisScale columns_, rows_;
    std::array<std::uint32_t, 256> rgb_{};     // the palette, 0xRRGGBB
    std::array<std::uint32_t, 256> mapped_{};  // the palette in the output's format
    const SDL_PixelFormat* format_ = nullptr;
    bool blends_ = false;                // the output's channels are 8 bits each, in 32-bit pixels
    bool natural_ = false;               // in the places of 0xRRGGBB
    std::vector<std::uint32_t> across_;  // the picture's rows scaled across, for one draw
    std::vector<std::uint8_t> done_;     // by picture row: made in this draw
    struct Pair {
        int first, second;
        std::uint32_t weight;  // the second's share
    };
    std::vector<Pair> pairs_;  // by window column, where the picture is enlarged across
};

}  // namespace platform::window
