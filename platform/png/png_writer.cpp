/*
 * Turns a surface of colour numbers into an indexed PNG in memory, and optionally stores it as a
 * file. Encoding checks the surface and builds a full palette in C++ objects, then passes plain
 * pointers to a libpng routine that reports failure as false, which becomes an exception again
 * outside it.
 */
#include "platform/png/png_writer.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/files/files.h"

namespace platform {

namespace {

struct RawImage {
    int width, height;
    const std::uint8_t* pixels;
    const png_color* palette;
    int paletteSize;
};

// libpng reports errors by longjmp: this function keeps only trivial objects alive across
// its setjmp, so nothing is skipped when libpng jumps back.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // The pointer is the vector that writeRaw registers with png_set_write_fn.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

bool writeRaw(std::vector<std::uint8_t>& out, const RawImage& img) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first; a later libpng error returns here with a nonzero value, so both
    // structs are freed in one place.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, &appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, img.palette, img.paletteSize);
    png_write_info(png, info);
    // Rows lie end to end, one byte to a pixel, with no padding: row 2 of a picture 320 wide
    // starts at byte 640.
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, img.pixels + std::size_t(y) * std::size_t(img.width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodeIndexedPng(const Surface& surface) {
    // A negative side makes this product meaningless, but the sign tests below reject it before it
    // is compared.
    const std::size_t cells = std::size_t(surface.width) * std::size_t(surface.height);
    if (surface.width <= 0 || surface.height <= 0 || surface.pixels.size() < cells)
        throw std::runtime_error("the graphics surface has no picture");
    // Every colour number used needs an entry; those the surface does not name are black.
    const int used = *std::max_element(surface.pixels.begin(), surface.pixels.begin() + cells) + 1;
    // With 16 palette entries and a highest pixel of 20, used is 21 and entries 16 to 20 stay
    // black. A palette of 300 is cut to 256, the most a PNG can hold.
    const int size = std::clamp(std::max<int>(int(surface.palette.size()), used), 1, 256);
    std::vector<png_color> palette(std::size_t(size), png_color{0, 0, 0});
    for (std::size_t i = 0; i < std::min<std::size_t>(surface.palette.size(), 256); ++i) {
        const std::uint32_t rgb = surface.palette[i];
        // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7; png_byte drops the rest, so
        // 0x12A0FF gives 0x12, 0xA0, 0xFF.
        palette[i] = {png_byte(rgb >> 16), png_byte(rgb >> 8), png_byte(rgb)};
    }
    std::vector<std::uint8_t> out;
    if (!writeRaw(out,
                  {surface.width, surface.height, surface.pixels.data(), palette.data(), size}))
        throw std::runtime_error("the picture cannot be encoded");
    return out;
}

void writeIndexedPng(const std::filesystem::path& file, const Surface& surface) {
    // Encoding comes first, so a surface that cannot be encoded throws before the file is touched.
    const std::vector<std::uint8_t> bytes = encodeIndexedPng(surface);
    try {
        const files::Place place = files::placeOf(file);
        files::writeFile(place.folder.get(), place.name, bytes);
    } catch (const files::FileError& e) {
        throw std::runtime_error("cannot write " + file.string() + " (" + e.what() + ")");
    }
}

}  // namespace platform
