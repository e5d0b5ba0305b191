// A square RGBA icon: each icon pixel averages the picture pixels it covers, weighted by the
// area they cover, so edges are smooth at every size and the background stays transparent.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/icon/icon.h"

namespace icon {
namespace {

// How much of [a0, a1) lies in [b0, b1).
double overlap(double a0, double a1, double b0, double b1) {
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

std::vector<std::uint8_t> pixelsOn(const Picture& picture, const Square& square, int size) {
    // Icon pixels per picture pixel, across and down, and the picture's top-left corner.
    const double scale = size / square.side;
    const double across = scale, down = scale * picture.pixelHeight;
    const double left = square.left * scale, top = square.top * scale;

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    for (int oy = 0; oy < size; ++oy) {
        const double y0 = (oy - top) / down, y1 = (oy + 1 - top) / down;
        for (int ox = 0; ox < size; ++ox) {
            const double x0 = (ox - left) / across, x1 = (ox + 1 - left) / across;
            double r = 0, g = 0, b = 0, covered = 0;
            for (int y = std::max(0, int(std::floor(y0)));
                 y < std::min(picture.height, int(std::ceil(y1))); ++y)
                for (int x = std::max(0, int(std::floor(x0)));
                     x < std::min(picture.width, int(std::ceil(x1))); ++x) {
                    if (!picture.at(x, y)) continue;
                    const double w = overlap(x0, x1, x, x + 1) * overlap(y0, y1, y, y + 1);
                    const std::uint32_t c = picture.colour(x, y);
                    r += w * (c >> 16 & 0xFF), g += w * (c >> 8 & 0xFF), b += w * (c & 0xFF);
                    covered += w;
                }
            if (covered <= 0) continue;
            const double area = (x1 - x0) * (y1 - y0);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(oy) * size + ox) * 4];
            out[0] = static_cast<std::uint8_t>(std::lround(r / covered));
            out[1] = static_cast<std::uint8_t>(std::lround(g / covered));
            out[2] = static_cast<std::uint8_t>(std::lround(b / covered));
            out[3] = static_cast<std::uint8_t>(std::lround(255 * std::min(1.0, covered / area)));
        }
    }
    return rgba;
}

void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(file.string() + ": " + image.message);
}

}  // namespace

std::vector<std::uint8_t> iconPixels(const Picture& picture, int size) {
    return pixelsOn(picture, squareAround(picture), size);
}

void writePng(const std::filesystem::path& file, const Picture& picture, int size) {
    write(file, iconPixels(picture, size), size);
}

void writeMaskablePng(const std::filesystem::path& file, const Picture& picture, int size) {
    std::vector<std::uint8_t> rgba = pixelsOn(picture, maskableSquareAround(picture), size);
    // Over black: each colour weighted by its cover, every pixel opaque.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>(std::lround(rgba[i + c] * rgba[i + 3] / 255.0));
        rgba[i + 3] = 255;
    }
    write(file, rgba, size);
}

}  // namespace icon
