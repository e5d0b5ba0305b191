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

// Raster access for the text renderer.
bool graphicsOpen();
int currentColor();
// A line in `color` with the current write mode, clipped to the screen.
void strokeLine(int x1, int y1, int x2, int y2, int color);
// A pixel with the current write mode, clipped.
void plotPixel(int x, int y, int color);
int& currentX();
int& currentY();
void setResult(int code);

// Text state reset with the kit (implemented by the text renderer).
void resetText();
// Forgets the registered fonts; resetKit calls it, initGraph (which resets the text style
// through resetText) does not, so fonts registered before initGraph stay registered.
void forgetFonts();

}  // namespace graph::detail
