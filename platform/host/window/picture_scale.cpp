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
    // Enlarged across, each window column mixes at most two picture columns: kept as pairs,
    // so that a row is scaled without a branch.
    pairs_.clear();
    for (int c = 0; c < toW && toW >= fromW; ++c) {
        const auto shares = columns_.of(c);
        pairs_.push_back({shares[0].pixel, shares.back().pixel,
                          shares.size() > 1 ? std::uint32_t(shares[1].weight) : 0});
    }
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
    natural_ = format.Rshift == 16 && format.Gshift == 8 && format.Bshift == 0;
}

namespace {

// a and b (0xRRGGBB) mixed, b's share `wb` of AxisScale::whole: two channels at a time.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t wb) {
    const std::uint32_t wa = AxisScale::whole - wb;
    const std::uint32_t rb = ((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb + 0x800080) >> 8 & 0xFF00FF;
    const std::uint32_t g = ((a & 0x00FF00) * wa + (b & 0x00FF00) * wb + 0x008000) >> 8 & 0x00FF00;
    return rb | g;
}

// Any number of colours (0xRRGGBB) by their shares, through `colourOf(i)`.
template <typename Colour>
std::uint32_t average(std::span<const AxisScale::Share> shares, Colour colourOf) {
    std::uint32_t r = 0, g = 0, b = 0;
    for (const auto& s : shares) {
        const std::uint32_t c = colourOf(s.pixel), w = std::uint32_t(s.weight);
        r += w * (c >> 16 & 0xFF);
        g += w * (c >> 8 & 0xFF);
        b += w * (c & 0xFF);
    }
    constexpr std::uint32_t half = AxisScale::whole / 2;
    return (r + half) >> 8 << 16 | (g + half) >> 8 << 8 | (b + half) >> 8;
}

}  // namespace

const std::uint32_t* PictureScale::across(const Surface& picture, int p) {
    const auto span = std::size_t(columns_.to());
    std::uint32_t* row = across_.data() + std::size_t(p) * span;
    if (done_[std::size_t(p)]) return row;
    const std::uint8_t* in = picture.pixels.data() + std::size_t(p) * std::size_t(picture.width);
    if (pairs_.size() == span) {
        for (std::size_t c = 0; c < span; ++c)
            row[c] = mix(rgb_[in[pairs_[c].first]], rgb_[in[pairs_[c].second]], pairs_[c].weight);
        done_[std::size_t(p)] = 1;
        return row;
    }
    for (std::size_t c = 0; c < span; ++c) {
        const auto shares = columns_.of(int(c));
        if (shares.size() == 1)
            row[c] = rgb_[in[shares[0].pixel]];
        else if (shares.size() == 2)
            row[c] = mix(rgb_[in[shares[0].pixel]], rgb_[in[shares[1].pixel]],
                         std::uint32_t(shares[1].weight));
        else
            row[c] = average(shares, [&](int i) { return rgb_[in[i]]; });
    }
    done_[std::size_t(p)] = 1;
    return row;
}

std::uint32_t PictureScale::pack(std::uint32_t rgb) const {
    if (natural_) return rgb | format_->Amask;
    return (rgb >> 16 & 0xFF) << format_->Rshift | (rgb >> 8 & 0xFF) << format_->Gshift |
           (rgb & 0xFF) << format_->Bshift | format_->Amask;
}

void PictureScale::draw(const Surface& picture, SDL_Surface& out, int x, int y, int first,
                        int last) {
    const auto bytes = std::size_t(out.format->BytesPerPixel);
    const auto width = std::size_t(picture.width);
    const auto span = std::size_t(columns_.to());
    auto outRow = [&](int r) {
        return static_cast<std::uint8_t*>(out.pixels) + std::ptrdiff_t(y + r) * out.pitch +
               std::size_t(x) * bytes;
    };
    // Each picture row is scaled across once, when a window row first needs it.
    across_.resize(std::size_t(picture.height) * span);
    done_.assign(std::size_t(picture.height), 0);
    for (int r = first; r < last; ++r) {
        const auto down = rows_.of(r);
        std::uint8_t* row = outRow(r);
        // A window row that shows what the one above shows is a copy of it.
        if (r > first && std::ranges::equal(down, rows_.of(r - 1))) {
            std::memcpy(row, outRow(r - 1), span * bytes);
            continue;
        }
        if (!blends_) {  // each window pixel the largest share of each axis
            auto largest = [](std::span<const AxisScale::Share> s) {
                return std::max_element(s.begin(), s.end(),
                                        [](auto& a, auto& b) { return a.weight < b.weight; })
                    ->pixel;
            };
            const std::uint8_t* in = picture.pixels.data() + std::size_t(largest(down)) * width;
            for (std::size_t c = 0; c < span; ++c)
                std::memcpy(row + c * bytes, &mapped_[in[largest(columns_.of(int(c)))]], bytes);
            continue;
        }
        auto* px = reinterpret_cast<std::uint32_t*>(row);
        if (down.size() == 1 && columns_.oneToOne()) {  // nothing to mix
            const std::uint8_t* in = picture.pixels.data() + std::size_t(down[0].pixel) * width;
            for (std::size_t c = 0; c < span; ++c)
                px[c] = mapped_[in[columns_.of(int(c))[0].pixel]];
        } else if (down.size() <= 2) {
            const std::uint32_t* a = across(picture, down[0].pixel);
            const std::uint32_t* b = across(picture, down.back().pixel);
            const auto wb = down.size() > 1 ? std::uint32_t(down[1].weight) : 0;
            const std::uint32_t alpha = format_->Amask;
            if (natural_)
                for (std::size_t c = 0; c < span; ++c) px[c] = mix(a[c], b[c], wb) | alpha;
            else
                for (std::size_t c = 0; c < span; ++c) px[c] = pack(mix(a[c], b[c], wb));
        } else {
            std::vector<const std::uint32_t*> rows;
            for (const auto& d : down) rows.push_back(across(picture, d.pixel));
            for (std::size_t c = 0; c < span; ++c)
                px[c] = pack(
                    average(down, [&](int i) { return rows[std::size_t(i - down[0].pixel)][c]; }));
        }
    }
}

}  // namespace platform::window
