#pragma once

// Conversion of a Hershey face into the data of a stroked font image (font_format.h).

#include <cstdint>
#include <vector>

#include "platform/fonts/tool/faces.h"
#include "platform/fonts/tool/hershey.h"

namespace fontbuild {

// `glyphs` are the face's glyphs from code 32 on, in file order.
std::vector<std::uint8_t> buildStrokedFont(const FaceSpec& face,
                                           const std::vector<HersheyGlyph>& glyphs);

}  // namespace fontbuild
