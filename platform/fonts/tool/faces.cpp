#include "platform/fonts/tool/faces.h"

#include <array>

namespace fontbuild {

namespace {

// Small font. At 3/2 x 5/4, the body text of the slides, a font unit is half a pixel across,
// so the full stop's dot is exactly two pixels wide, and the capitals are eight pixels
// high with a free row between lines 11 apart. The advances are Hershey's widths scaled,
// except where the slides' emphasis strokes need the text to run a little wider: a wider
// blank, and the narrow letters one pixel wider.
constexpr std::array smallWidths{
    WidthEntry{' ', 6}, WidthEntry{'A', 7}, WidthEntry{'C', 6}, WidthEntry{'E', 5},
    WidthEntry{'K', 6}, WidthEntry{'N', 6}, WidthEntry{'P', 6}, WidthEntry{'U', 6},
    WidthEntry{'f', 5}, WidthEntry{'i', 4}, WidthEntry{'l', 4}, WidthEntry{'o', 7},
    WidthEntry{'q', 5}, WidthEntry{'t', 5},
};

// Triplex: Hershey's 'J' carries no width of its own.
constexpr std::array triplexWidths{WidthEntry{'J', 14}};

constexpr std::array<WidthEntry, 0> sansSerifWidths{};

constexpr std::array faces{
    FaceSpec{"triplexFont", 1, "rowmant.jhf", {9, 10}, {1, 1}, -20, 16, triplexWidths},
    FaceSpec{"smallFont", 2, "rowmans.jhf", {1, 3}, {2, 9}, -30, 16, smallWidths},
    FaceSpec{"sansSerifFont", 3, "rowmans.jhf", {9, 10}, {5, 4}, -20, 16, sansSerifWidths},
};

}  // namespace

std::span<const FaceSpec> strokedFaces() { return faces; }

}  // namespace fontbuild
