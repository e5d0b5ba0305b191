/*
 * Decodes an indexed PNG with libpng into one palette number a byte. The palette itself is not
 * kept, so images that differ only in their colours compare equal.
 */
#include "png_read.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testsupport {

IndexedImage readIndexedPng(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!f) throw std::runtime_error("cannot open " + file.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) throw std::runtime_error("libpng");
    struct Guard {
        png_structp* p;
        png_infop* i;
        ~Guard() { png_destroy_read_struct(p, i, nullptr); }
    } guard{&png, &info};
    // libpng reports an error by jumping back here, where setjmp then returns nonzero; this must
    // come before the first read.
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("bad PNG " + file.string());
    png_init_io(png, f.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE)
        throw std::runtime_error("not an indexed PNG " + file.string());
    // Spreads pixels of 1, 2 or 4 bits to a byte each, without scaling their values.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    IndexedImage img;
    img.width = static_cast<int>(png_get_image_width(png, info));
    img.height = static_cast<int>(png_get_image_height(png, info));
    img.pixels.resize(std::size_t(img.width) * img.height);
    std::vector<png_bytep> rows(img.height);
    // The rows point into img.pixels, so libpng fills the image directly.
    for (int y = 0; y < img.height; ++y) rows[y] = img.pixels.data() + std::size_t(y) * img.width;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return img;
}

}  // namespace testsupport
