#include "platform/fonts/tool/faces.h"

#include <array>

#include "platform/fonts/tool/grid_design.h"

namespace fontbuild {

namespace {

// Triplex and sans serif, a font unit one pixel high at their design size (sans serif a
// quarter more) and 0.9 pixel across; the longest sans serif lines stay inside their erase
// rectangles. Triplex at half its design height and below (the headlines, size 2, and the
// triplex slides) is drawn from our own design (triplex_small_design.cpp): there Hershey's
// strokes, three side by side, fill the counters and merge with the neighbours' serifs.
// Triplex's 'J' carries no width of its own in the Hershey data.
constexpr std::array triplexWidths{WidthEntry{'J', 14}};

// Triplex's "!" and "?" with their marks ended three units higher: at 3/4 of the design
// height Hershey's leave a single row between mark and dot, and "!" reads as "l". Its "l"
// rises two units above the capitals, so that it never reads as the serifed "I"; the dot of
// its "j" stands two units higher, clear of the stem; its full stop is flat, so that a pixel
// 2.4 times taller than wide (the picture at 4:3) does not stretch it into a comma.
constexpr std::array triplexReplacements{
    GlyphReplacement{'!',
                     "    0 34MXRFQGQIRN RRFRQSQ RRFSFSQ RSFTGTISN "
                     "RRXQYQZR[S[TZTYSXRX RRYRZSZSYRY"},
    GlyphReplacement{'?',
                     "    0 52I\\MKMJNJNLLLLJMHNGPFTFWGXHYJYLXNWOSQ RWHXIXMWN "
                     "RTFVGWIWMVOUP RRQRRSRSQRQ RRXQYQZR[S[TZTYSXRX RRYRZSZSYRY"},
    GlyphReplacement{'l',
                     "    0 31LXQDQ[ RRERZ RNDSDS[ RN[V[ RODQE RPDQF RQZO[ RQYP[ RSYT[ "
                     "RSZU["},
    GlyphReplacement{'j',
                     "    0 41KXRDRFTFTDRD RSDSF RRETE RRMR^QaPb RSNS]R` "
                     "ROMTMT]S`RaPbMbLaL_N_NaMaM` RPMRN RQMRO"},
    GlyphReplacement{'.', "    0  6MXQZTZ RQ[T["},
};

constexpr std::array<WidthEntry, 0> sansSerifWidths{};

// Sans serif's "I" is a bar with caps, so that "If" never reads "lf" (its "l" is the same
// bar); its "a" has two storeys, the bowl below an open top, where the face's single storey
// reads as "o". At the programming slides' size, 9/16 of the design height, its lower case
// and "W" are our own design (sans_serif_small_design.cpp).
constexpr std::array sansSerifReplacements{
    GlyphReplacement{'I', "    0  9NVRFR[ RPFTF RP[T["},
    GlyphReplacement{'a', "    0 16I\\MOOMUMWOXRX[ RXSPSMTLWMZO[U[XX"},
};

// Hershey's simplex Roman has no serifs, so it serves the sans serif font; its other copy
// (futural) sets the punctuation above the baseline. The small font is our own design
// (small_design.cpp): Hershey's curves do not survive its sizes.
const std::array faces{
    FaceSource{"triplexFont",
               1,
               "rowmant.jhf",
               nullptr,
               {9, 10},
               {1, 1},
               -20,
               16,
               triplexWidths,
               triplexReplacements,
               &triplexSmallDesign(),
               8},
    FaceSource{"smallFont", 2, nullptr, &smallDesign(), {}, {}, 0, 0, {}},
    FaceSource{"sansSerifFont",
               3,
               "rowmans.jhf",
               nullptr,
               {9, 10},
               {5, 4},
               -20,
               16,
               sansSerifWidths,
               sansSerifReplacements,
               &sansSerifSmallDesign(),
               9},
};

}  // namespace

std::span<const FaceSource> strokedFaces() { return faces; }

}  // namespace fontbuild
