// The linked images' header: signature, number, length and checksum of the data.

#include <cstring>

#include "platform/graph/detail.h"
#include "platform/graph/graph.h"

namespace graph::detail {
namespace {

// Checks the 14-byte header of a linked image and hands out the data behind it. validateImage
// tests size, signature, length and checksum in that order, then returns the number from bytes
// 4-5. imageData repeats only the length tests, so its callers validate first. Both read fields
// through read32, which does no bounds check and relies on the size test before it.
std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | b[at + std::size_t(i)];
    return v;
}

}  // namespace

int validateImage(std::span<const std::uint8_t> image, const char (&signature)[5],
                  int badSignatureError) {
    auto fail = [&] {
        setResult(badSignatureError);
        return badSignatureError;
    };
    if (image.size() < imageHeaderSize || std::memcmp(image.data(), signature, 4) != 0)
        return fail();
    int number = int(image[4]) | int(image[5]) << 8;
    std::uint32_t length = read32(image, 6);
    // The subtraction cannot wrap because the size test has passed; bytes past the stated length
    // are ignored.
    if (length > image.size() - imageHeaderSize) return fail();
    if (imageChecksum(image.subspan(imageHeaderSize, length)) != read32(image, 10)) return fail();
    return number;
}

std::span<const std::uint8_t> imageData(std::span<const std::uint8_t> image) {
    if (image.size() < imageHeaderSize) return {};
    std::uint32_t length = read32(image, 6);
    if (length > image.size() - imageHeaderSize) return {};
    return image.subspan(imageHeaderSize, length);
}

}  // namespace graph::detail
