// Sans serif at its smallest size, the programming slides' 11/16 x 9/16: the lower case and
// the "W" drawn anew on the pixel grid of that size. Hershey's simplex curves fall there on
// rows that flatten the tail of "g" into the foot of a "q", and its "W", whose middle
// strokes reach the capitals' height, reads as "V" beside "l". The other characters are the
// face's own, put on the same grid (completedFrom, stroked_image.h), so that they keep their
// pixels.

#include <array>

#include "platform/fonts/tool/grid_design.h"

namespace fontbuild {

namespace {

// A level is a pixel row below a line's y at 9/16 of the design height, a column a pixel
// at 11/16 of its width.
//
//   K    6   ascenders, capitals, the dots of i and j
//   L    7   the dots' lower row
//   T    8   top of t
//   X   11   top of the lower case
//   Y   12   s's upper shoulder
//   C   13   shoulders of the bowls and arches
//   E   14   s's upper curve
//   M   15   bars: e, the bowl of a, the spine of s
//   N   16   s's lower curve
//   F   17   a's lower shoulder
//   G   18   lower shoulders of the bowls
//   Z   19   s's lower shoulder
//   H   20   baseline
//   P   23   g's tail turning
//   Q   24   the tails' upturn
//   J   25   descenders
//
// So the lower case is ten rows high, a bowl eight columns wide with its corners cut two
// deep, and the descenders five rows deep: "g" ends in a hook that turns back under its
// bowl, "q" in a straight stem, and "b" has its ascender and a closed bowl where "u" is open
// above; the middle strokes of "W" meet at the top of the lower case.
constexpr std::array levels{
    GridLevel{'K', 6},  GridLevel{'L', 7},  GridLevel{'T', 8},  GridLevel{'X', 11},
    GridLevel{'Y', 12}, GridLevel{'C', 13}, GridLevel{'E', 14}, GridLevel{'M', 15},
    GridLevel{'N', 16}, GridLevel{'F', 17}, GridLevel{'G', 18}, GridLevel{'Z', 19},
    GridLevel{'H', 20}, GridLevel{'P', 23}, GridLevel{'Q', 24}, GridLevel{'J', 25},
};

// The advances are the face's, so that every line keeps its length; each glyph keeps a
// free column before the next one's ink.
constexpr std::array glyphs{
    GridGlyph{'W', 22, "2K5H8XbHeK"},
    GridGlyph{'a', 17, "3X7X9C9H 9M4M2F2G4H7H9G"},
    GridGlyph{'b', 17, "2K2H 2C4X7X9C9G7H4H2G"},
    GridGlyph{'c', 16, "9C7X4X2C2G4H7H9G"},
    GridGlyph{'d', 17, "9K9H 9C7X4X2C2G4H7H9G"},
    GridGlyph{'e', 16, "2M9M9C7X4X2C2G4H7H9G"},
    GridGlyph{'f', 11, "3H3L4K6K 1X6X"},
    GridGlyph{'g', 17, "9X9P7J3J2Q 9C7X4X2C2G4H7H9G"},
    GridGlyph{'h', 17, "2K2H 2C4X7X9C9H"},
    GridGlyph{'i', 7, "2K2L 2X2H"},
    GridGlyph{'j', 9, "4K4L 4X4Q3J1J"},
    GridGlyph{'k', 15, "2K2H 8X2N 4M9H"},
    GridGlyph{'l', 7, "2K2H"},
    GridGlyph{'m', 27, "2X2H 2C4X7X9C9H 9CbXeXgCgH"},
    GridGlyph{'n', 17, "2X2H 2C4X7X9C9H"},
    GridGlyph{'o', 17, "4X7X9C9G7H4H2G2C4X"},
    GridGlyph{'p', 17, "2X2J 2C4X7X9C9G7H4H2G"},
    GridGlyph{'q', 17, "9X9J 9C7X4X2C2G4H7H9G"},
    GridGlyph{'r', 12, "2X2H 2C4X7X"},
    GridGlyph{'s', 15, "9Y8X3X2Y2E3M8M9N9Z8H3H2Z"},
    GridGlyph{'t', 11, "3T3Z4H6H 1X6X"},
    GridGlyph{'u', 17, "2X2G4H7H9G 9X9H"},
    GridGlyph{'v', 14, "2X5H8X"},
    GridGlyph{'w', 20, "1X3H6E9HbX"},
    GridGlyph{'x', 15, "2X9H 9X2H"},
    GridGlyph{'y', 14, "2X5H 8X3J"},
    GridGlyph{'z', 15, "2X9X2H9H"},
};

constexpr GridDesign design{{16, 11}, {16, 9}, 45, 'H', 0, levels, glyphs};

}  // namespace

const GridDesign& sansSerifSmallDesign() { return design; }

}  // namespace fontbuild
