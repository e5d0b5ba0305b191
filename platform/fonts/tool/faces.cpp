#include "platform/fonts/tool/faces.h"

#include <array>

#include "platform/fonts/tool/grid_design.h"

namespace fontbuild {

namespace {

// Triplex and sans serif, a font unit one pixel high at their design size (sans serif a
// quarter more) and 0.9 pixel across. At size 2, the headlines, triplex capitals are 12 rows
// high and begin 4 rows below the cell's top, so that the face's question mark drawn at
// y = 4 starts on the top of the rectangle that erases it, and lines 16 apart keep a free
// row; the longest headlines and sans serif lines stay inside their erase rectangles.
// Triplex's 'J' carries no width of its own in the Hershey data.
constexpr std::array triplexWidths{WidthEntry{'J', 14}};

// Triplex's "!" and "?" with their marks ended three units higher: at the headlines' size
// Hershey's leave a single row between mark and dot, and "!" reads as "l".
constexpr std::array triplexReplacements{
    GlyphReplacement{'!', "    0 34MXRFQGQIRN RRFRQSQ RRFSFSQ RSFTGTISN "
                          "RRXQYQZR[S[TZTYSXRX RRYRZSZSYRY"},
    GlyphReplacement{'?', "    0 52I\\MKMJNJNLLLLJMHNGPFTFWGXHYJYLXNWOSQ RWHXIXMWN "
                          "RTFVGWIWMVOUP RRQRRSRSQRQ RRXQYQZR[S[TZTYSXRX RRYRZSZSYRY"},
};

constexpr std::array<WidthEntry, 0> sansSerifWidths{};

// Hershey's simplex Roman has no serifs, so it serves the sans serif font; its other copy
// (futural) sets the punctuation above the baseline. The small font is our own design
// (small_design.cpp): Hershey's curves do not survive its sizes.
const std::array faces{
    FaceSpec{"triplexFont", 1, "rowmant.jhf", nullptr, {9, 10}, {1, 1}, -20, 16, triplexWidths,
             triplexReplacements},
    FaceSpec{"smallFont", 2, nullptr, &smallDesign(), {}, {}, 0, 0, {}},
    FaceSpec{"sansSerifFont", 3, "rowmans.jhf", nullptr, {9, 10}, {5, 4}, -20, 16,
             sansSerifWidths},
};

}  // namespace

std::span<const FaceSpec> strokedFaces() { return faces; }

}  // namespace fontbuild
