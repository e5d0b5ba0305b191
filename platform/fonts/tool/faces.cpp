#include "platform/fonts/tool/faces.h"

#include <array>

namespace fontbuild {

namespace {

// Small font, set for its main use, the slides' body text at 3/2 x 5/4. There a font unit
// is half a pixel across, so the full stop's dot is exactly two pixels wide; capitals are
// 7 rows high and begin 5 rows below the cell's top, which puts the dot just under the
// emphasis strokes set 4..8 rows below a line's y, the letters' feet just above an
// underline at y + 13, and leaves a free row between lines 11 apart and around the labels
// of the staircase's 10-pixel stairs. At 3/2 x 3/4 (the key boxes) the descenders still
// end inside the boxes.
// The advances are Hershey's widths scaled, except where the slides' emphasis strokes and
// underline need otherwise: Hershey's blank and narrow lower case are too tight for them,
// and a few capitals a pixel too wide. Each entry moves a character by one or two pixels at
// 3/2; together they put the full stops of "Make sure you ASK QUESTIONS.", "question." and
// "MATHEMATICS IS IMPORTANT." under their strokes and "ALL" over its underline, with the
// final T and S clear of the strokes after them.
constexpr std::array smallWidths{
    WidthEntry{' ', 6}, WidthEntry{'A', 7}, WidthEntry{'C', 6}, WidthEntry{'E', 5},
    WidthEntry{'M', 7}, WidthEntry{'N', 6}, WidthEntry{'P', 6}, WidthEntry{'S', 6},
    WidthEntry{'T', 6}, WidthEntry{'U', 6}, WidthEntry{'f', 5}, WidthEntry{'i', 4},
    WidthEntry{'l', 4}, WidthEntry{'o', 7}, WidthEntry{'q', 5}, WidthEntry{'t', 5},
    WidthEntry{'y', 6},
};

// Triplex and sans serif, a font unit one pixel high at their design size (sans serif a
// quarter more) and 0.9 pixel across. At size 2, the headlines, triplex capitals are 12 rows
// high and begin 4 rows below the cell's top, so that the face's question mark drawn at
// y = 4 starts on the top of the rectangle that erases it, and lines 16 apart keep a free
// row; the longest headlines and sans serif lines stay inside their erase rectangles.
// Triplex's 'J' carries no width of its own in the Hershey data.
constexpr std::array triplexWidths{WidthEntry{'J', 14}};

constexpr std::array<WidthEntry, 0> sansSerifWidths{};

// Hershey's simplex Roman has no serifs, so it serves the sans serif font as well as the
// small one; its other copy (futural) sets the punctuation above the baseline.
constexpr std::array faces{
    FaceSpec{"triplexFont", 1, "rowmant.jhf", {9, 10}, {1, 1}, -20, 16, triplexWidths},
    FaceSpec{"smallFont", 2, "rowmans.jhf", {1, 3}, {2, 9}, -30, 16, smallWidths},
    FaceSpec{"sansSerifFont", 3, "rowmans.jhf", {9, 10}, {5, 4}, -20, 16, sansSerifWidths},
};

}  // namespace

std::span<const FaceSpec> strokedFaces() { return faces; }

}  // namespace fontbuild
