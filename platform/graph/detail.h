#pragma once

// Private to the kit: what its raster, shapes, images and text share.

#include <cstdint>
#include <span>

#include "platform/graph/image_format.h"

namespace graph {
class EraseObserver;  // graph_testing.h
}

namespace graph::detail {

// The observer a test set, null otherwise: an erasing operation costs one test of it.
extern EraseObserver* eraseObserver;
void tellErased(int x1, int y1, int x2, int y2);
inline void noteErased(int x1, int y1, int x2, int y2) {
    if (eraseObserver) [[unlikely]]
        tellErased(x1, y1, x2, y2);
}

// Validates an image of the given signature; returns its number, or a negative kit error.
int validateImage(std::span<const std::uint8_t> image, const char (&signature)[5],
                  int badSignatureError);
// The data of a validated image.
std::span<const std::uint8_t> imageData(std::span<const std::uint8_t> image);

void setResult(int code);

// Back to the default text style; initGraph does it.
void resetText();
// Forgets the registered fonts (resetKit does, initGraph does not: fonts registered before
// initGraph stay registered).
void forgetFonts();

}  // namespace graph::detail
