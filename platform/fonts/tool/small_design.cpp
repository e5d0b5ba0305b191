// The small font: our own strokes on a coarse grid. Hershey's simplex curves, drawn for a
// 21-unit capital, fall onto the same rows at the 4 to 9 pixel heights the slides use it
// at, so that "s" closes into "a" and "!" into "l"; these glyphs are built from straight
// strokes between a few rows, the way small stroked fonts were drawn for low resolutions.

#include <array>

#include "platform/fonts/tool/grid_design.h"

namespace fontbuild {

namespace {

// The rows of the grid, in eighths of a design-size pixel from the cell's top, and the
// pixel rows they fall on below a line's y at the sizes the show draws the font at: height
// multiplier 3/4 (the key boxes, the credits' address) and 17/16 (the rights notice) are
// below the font's smallest height, 19/16, so they keep that height on their own baseline;
// 5/4 (the slides' body text) and 3/2 (the exit dialog) are in proportion.
//
//          3/4  17/16  5/4  3/2
//   K        0     3     5    6   ascenders and the dots of i and j
//   A        1     4     5    6   capitals, and t
//   B        2     5     6    7   upper shoulder of the capitals
//   X        2     5     7    8   top of the lower case
//   D        3     6     8    9   middle of the capitals, second row of the lower case
//   F        4     7     9   11   middle of the lower case
//   G        5     8    10   12   lower shoulder, the top of the dots on the baseline
//   H        6     9    11   13   baseline
//   J        7    10    12   15   descenders and the comma's tail
//
// So the lower case has five rows at every size: top, counter, bar, counter, bottom. At
// 5/4 the capitals take rows 5 to 11: the emphasis strokes (4 to 8 below a line's y) end
// just above the full stops, "ALL" stands just above its underline (13 below), lines 11
// apart keep a free row, and the staircase's labels fit between its 10-pixel stairs. At 3/4
// the key boxes' second line, its comma's tail included, ends a row above their frames.
//
// The full stop is a square of pixels on the baseline, the lower dot of the colon, so that a
// decimal point ends on the digits' last row and never reads as a middle dot; at 5/4 its top
// row is the one free row under the emphasis strokes (their last row 8 below the line's y).
// The comma is that dot with a tail a row below the baseline to the left, as a console
// font's, so that at 1x "card," is told from "card." by more than a pixel.
constexpr std::array levels{
    GridLevel{'K', 30}, GridLevel{'A', 32}, GridLevel{'B', 38},
    GridLevel{'X', 42}, GridLevel{'D', 49}, GridLevel{'F', 56},
    GridLevel{'G', 62}, GridLevel{'H', 68}, GridLevel{'J', 78},
};

// A column is a pixel at width multiplier 3/2. The advances are the design-size pixels that
// put the slides' full stops under their emphasis strokes and "ALL" over its underline; the
// digit 1 is narrow, so that the credits' address ends inside its box.
constexpr std::array glyphs{
    GridGlyph{' ', 6, ""},
    GridGlyph{'!', 3, "2A2D 2G3G3H2H2G"},
    GridGlyph{'"', 5, "2A2B 4A4B"},
    GridGlyph{'#', 7, "3A3H 6A6H 1X8X 1G8G"},
    GridGlyph{'$', 7, "8A3A2B2X3D7D8F8G7H2H 5A5J"},
    GridGlyph{'%', 8, "2H9A 2A4A4X2X2A 7F9F9H7H7F"},
    GridGlyph{'&', 9, "9H3D3B4A6A7B7D2G3H6H9F"},
    GridGlyph{'\'', 3, "3A2X"},
    GridGlyph{'(', 5, "4A2X2G4J"},
    GridGlyph{')', 5, "2A4X4G2J"},
    GridGlyph{'*', 5, "4B4G 2X6F 6X2F"},
    GridGlyph{'+', 9, "6X6H 2FaF"},
    GridGlyph{',', 3, "2G3G3H2H2G 3H2J1J"},
    GridGlyph{'-', 9, "2FaF"},
    GridGlyph{'.', 3, "2G3G3H2H2G"},
    GridGlyph{'/', 7, "1J8A"},
    GridGlyph{'0', 7, "3A6A7B7G6H3H2G2B3A"},
    GridGlyph{'1', 4, "1B2A2H 1H3H"},
    GridGlyph{'2', 7, "2B3A7A8B8X2H8H"},
    GridGlyph{'3', 7, "2A8A5D7D8F8G7H3H2G"},
    GridGlyph{'4', 7, "6H6A2F8F"},
    GridGlyph{'5', 7, "8A2A2D7D8F8G7H3H2G"},
    GridGlyph{'6', 7, "7A4A2X2G3H7H8G8F7D2D"},
    GridGlyph{'7', 7, "2A8A4H"},
    GridGlyph{'8', 7, "3A7A8B7D3D2B3A 3D2F2G3H7H8G8F7D"},
    GridGlyph{'9', 7, "8D3D2X2B3A7A8B8G7H2H"},
    GridGlyph{':', 3, "2X3X3D2D2X 2G3G3H2H2G"},
    GridGlyph{';', 3, "2X3X3D2D2X 2G3G3H2H2G 3H2J1J"},
    GridGlyph{'<', 8, "9B2F9H"},
    GridGlyph{'=', 9, "2XaX 2GaG"},
    GridGlyph{'>', 8, "2B9F2H"},
    GridGlyph{'?', 6, "2B3A7A8B8X5D 5G5H"},
    GridGlyph{'@', 9, "7F6D4D3F4G6G7F7D 7G9F9B8A3A2B2G3H8H"},
    GridGlyph{'A', 7, "1H1B2A6A7B7H 1D7D"},
    GridGlyph{'B', 7, "2A7A8B8X7D2D 7D8F8G7H2H2A"},
    GridGlyph{'C', 6, "8A3A2B2G3H8H"},
    GridGlyph{'D', 7, "2A7A8B8G7H2H2A"},
    GridGlyph{'E', 5, "6A2A2H6H 2D5D"},
    GridGlyph{'F', 6, "7A2A2H 2D6D"},
    GridGlyph{'G', 7, "8B7A3A2B2G3H7H8G8F5F"},
    GridGlyph{'H', 7, "2A2H 8A8H 2D8D"},
    GridGlyph{'I', 3, "1A3A 2A2H 1H3H"},
    GridGlyph{'J', 5, "6A6G5H3H2G"},
    GridGlyph{'K', 7, "2A2H 8A2F 4D8H"},
    GridGlyph{'L', 6, "2A2H8H"},
    GridGlyph{'M', 7, "2H2A5F8A8H"},
    GridGlyph{'N', 6, "2H2A8H8A"},
    GridGlyph{'O', 7, "3A7A8B8G7H3H2G2B3A"},
    GridGlyph{'P', 6, "2H2A7A8B8X7D2D"},
    GridGlyph{'Q', 7, "3A7A8B8G7H3H2G2B3A 5F8J"},
    GridGlyph{'R', 7, "2H2A7A8B8X7D2D 5D8H"},
    GridGlyph{'S', 6, "8A3A2B2X3D7D8F8G7H2H"},
    GridGlyph{'T', 6, "1A7A 4A4H"},
    GridGlyph{'U', 6, "2A2G3H7H8G8A"},
    GridGlyph{'V', 6, "2A5H8A"},
    GridGlyph{'W', 8, "1A3H6D9HbA"},
    GridGlyph{'X', 7, "2A8H 8A2H"},
    GridGlyph{'Y', 6, "2A5D8A 5D5H"},
    GridGlyph{'Z', 7, "2A8A2H8H"},
    GridGlyph{'[', 5, "5A2A2J5J"},
    GridGlyph{'\\', 5, "1A5H"},
    GridGlyph{']', 5, "2A5A5J2J"},
    GridGlyph{'^', 5, "2X4A6X"},
    GridGlyph{'_', 5, "0J7J"},
    GridGlyph{'`', 3, "2A3X"},
    GridGlyph{'a', 6, "3X6X7D7H 7F3F2G3H6H7G"},
    GridGlyph{'b', 6, "2K2H 2D3X6X7D7G6H3H2G"},
    GridGlyph{'c', 6, "7X3X2D2G3H7H"},
    GridGlyph{'d', 6, "7K7H 7D6X3X2D2G3H6H7G"},
    GridGlyph{'e', 6, "2F7F7D6X3X2D2G3H7H"},
    GridGlyph{'f', 5, "3H3B4K6K 1X5X"},
    GridGlyph{'g', 6, "7X7H6J2J 7D6X3X2D2F3G7G"},
    GridGlyph{'h', 6, "2K2H 2D3X6X7D7H"},
    GridGlyph{'i', 4, "2K2K 2X2H"},
    GridGlyph{'j', 3, "3K3K 3X3H2J1J"},
    GridGlyph{'k', 6, "2K2H 7X2F 4D7H"},
    GridGlyph{'l', 4, "2K2G3H"},
    GridGlyph{'m', 10, "2D2H 2D3X6X7D7H 7D8XbXcDcH"},
    GridGlyph{'n', 6, "2D2H 2D3X6X7D7H"},
    GridGlyph{'o', 7, "3X6X7D7G6H3H2G2D3X"},
    GridGlyph{'p', 6, "2X2J 2X6X7D7F6G2G"},
    GridGlyph{'q', 5, "6X6J 6X3X2D2F3G6G"},
    GridGlyph{'r', 4, "2X2H 2D3X4X5D"},
    GridGlyph{'s', 6, "7X3X2D3F6F7G6H2H"},
    GridGlyph{'t', 5, "3A3G4H6H 1X5X"},
    GridGlyph{'u', 6, "2X2G3H6H7G 7X7H"},
    GridGlyph{'v', 5, "1X3H4H6X"},
    GridGlyph{'w', 7, "1X2H5D8H9X"},
    GridGlyph{'x', 6, "2X7H 7X2H"},
    GridGlyph{'y', 6, "1X4G7X 4G2J"},
    GridGlyph{'z', 6, "2X7X2H7H"},
    GridGlyph{'{', 5, "4A3B3X2D3F3H4J"},
    GridGlyph{'|', 3, "2A2J"},
    GridGlyph{'}', 5, "2A3B3X4D3F3H2J"},
    GridGlyph{'~', 8, "2F4D6F8D"},
    GridGlyph{168, 6, "5A5A 5D5F2G3H7H8G"},  // the inverted question mark
};

constexpr GridDesign design{{2, 3}, {1, 8}, 10, 'H', 19, levels, glyphs};

}  // namespace

const GridDesign& smallDesign() { return design; }

}  // namespace fontbuild
