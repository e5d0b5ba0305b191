#include "platform/host/window/picture_scale.h"

#include <algorithm>
#include <cstring>

namespace platform::window {

// Along the axis, window pixel i covers [i * from, (i + 1) * from) and picture pixel p covers
// [p * to, (p + 1) * to): whole numbers, so the shares are exact and every picture pixel gets
// the same total, to / from of a window pixel.
AxisScale::AxisScale(int from, int to) : from_(std::max(from, 1)), to_(std::max(to, 0)) {
    start_.assign(std::size_t(to_) + 1, 0);
    const auto f = std::int64_t(from_), t = std::int64_t(to_);
    for (std::int64_t i = 0; i < t; ++i) {
        const std::int64_t begin = i * f, end = begin + f;
        int given = 0;  // rounded on the running total, so that the shares add up to whole
        for (std::int64_t p = begin / t; p * t < end && p < f; ++p) {
            const std::int64_t upTo = std::min(end, (p + 1) * t) - begin;
            const int total = int((upTo * whole + f / 2) / f);
            if (total > given) shares_.push_back({int(p), total - given});
            given = total;
        }
        start_[std::size_t(i) + 1] = int(shares_.size());
    }
}

std::pair<int, int> AxisScale::showing(int first, int last) const {
    const auto f = std::int64_t(from_), t = std::int64_t(to_);
    return {int(first * t / f), int(std::min<std::int64_t>((last * t + f - 1) / f, t))};
}

void PictureScale::layOut(int fromW, int fromH, int toW, int toH) {
    columns_ = AxisScale(fromW, toW);
    rows_ = AxisScale(fromH, toH);
}

void PictureScale::mapColours(std::span<const std::uint32_t> palette,
                              const SDL_PixelFormat& format) {
    rgb_.fill(0);
    std::copy_n(palette.begin(), std::min(palette.size(), rgb_.size()), rgb_.begin());
    for (std::size_t i = 0; i < rgb_.size(); ++i)
        mapped_[i] = SDL_MapRGB(&format, Uint8(rgb_[i] >> 16), Uint8(rgb_[i] >> 8), Uint8(rgb_[i]));
    format_ = &format;
    blends_ =
        format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
}

std::uint32_t PictureScale::pixelOf(const Surface& picture,
                                    std::span<const AxisScale::Share> across,
                                    std::span<const AxisScale::Share> down) const {
    const auto width = std::size_t(picture.width);
    if (!blends_) {  // the largest share of each axis
        auto largest = [](std::span<const AxisScale::Share> s) {
            return std::max_element(s.begin(), s.end(),
                                    [](auto& a, auto& b) { return a.weight < b.weight; })
                ->pixel;
        };
        return mapped_[picture.pixels[std::size_t(largest(down)) * width +
                                      std::size_t(largest(across))]];
    }
    std::uint32_t r = 0, g = 0, b = 0;
    for (const auto& d : down) {
        const std::uint8_t* row = picture.pixels.data() + std::size_t(d.pixel) * width;
        for (const auto& a : across) {
            const auto w = std::uint32_t(d.weight * a.weight);
            const std::uint32_t c = rgb_[row[a.pixel]];
            r += w * (c >> 16 & 0xFF);
            g += w * (c >> 8 & 0xFF);
            b += w * (c & 0xFF);
        }
    }
    constexpr std::uint32_t half = AxisScale::whole * AxisScale::whole / 2;
    constexpr int shift = 16;  // whole * whole is 1 << 16
    return (r + half) >> shift << format_->Rshift | (g + half) >> shift << format_->Gshift |
           (b + half) >> shift << format_->Bshift | format_->Amask;
}

void PictureScale::draw(const Surface& picture, SDL_Surface& out, int x, int y, int first,
                        int last) const {
    const auto bytes = std::size_t(out.format->BytesPerPixel);
    const auto width = std::size_t(picture.width);
    const auto span = std::size_t(columns_.to());
    auto outRow = [&](int r) {
        return static_cast<std::uint8_t*>(out.pixels) + std::ptrdiff_t(y + r) * out.pitch +
               std::size_t(x) * bytes;
    };
    for (int r = first; r < last; ++r) {
        const auto down = rows_.of(r);
        std::uint8_t* row = outRow(r);
        // A window row that shows what the one above shows is a copy of it.
        if (r > first && std::ranges::equal(down, rows_.of(r - 1))) {
            std::memcpy(row, outRow(r - 1), span * bytes);
            continue;
        }
        if (down.size() == 1 && columns_.oneToOne() && bytes == 4) {  // nothing to mix
            const std::uint8_t* in = picture.pixels.data() + std::size_t(down[0].pixel) * width;
            auto* px = reinterpret_cast<std::uint32_t*>(row);
            for (std::size_t c = 0; c < span; ++c)
                px[c] = mapped_[in[columns_.of(int(c))[0].pixel]];
            continue;
        }
        for (std::size_t c = 0; c < span; ++c) {
            const std::uint32_t px = pixelOf(picture, columns_.of(int(c)), down);
            std::memcpy(row + c * bytes, &px, bytes);
        }
    }
}

}  // namespace platform::window
