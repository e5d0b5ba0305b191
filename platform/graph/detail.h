#pragma once

// Private to the kit: what its raster, shapes, images and text share.

#include <cstdint>
#include <span>

#include "platform/graph/image_format.h"

namespace graph::detail {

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
