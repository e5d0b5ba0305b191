// Triplex at its small sizes: our own strokes on a coarse grid, with the face's serifs and
// its thick and thin strokes. Hershey's triplex, drawn for a 21-unit capital with three
// strokes side by side, fills its counters at the 8 to 10 pixel capitals that the headlines
// and the lesson's triplex slides use ("s" closes into "8", neighbours' serifs merge), so
// these glyphs are placed on the rows and columns of those sizes instead.

#include <array>

#include "platform/fonts/tool/grid_design.h"

namespace fontbuild {

namespace {

// The rows of the grid, in quarters of a design-size pixel from the cell's top, and the
// pixel rows they fall on below a line's y at the two heights the show draws triplex at
// this small: half the design size (the headlines, size 2, and the closing slide) and 3/8
// (the third slide's body).
//
//          1/2  3/8
//   A        4    3   capitals, ascenders and the dot of j
//   B        5    4   upper shoulder of the capitals, the dot of i
//   X        7    6   top of the lower case
//   D        8    6   middle of the capitals
//   M        9    7   second row of the lower case
//   F       10    8   middle of the lower case
//   E       11    9   lower shoulder at 1/2
//   G       12    9   lower shoulder
//   H       13   10   baseline
//   P       14   11   first row of the descenders
//   J       16   12   descenders
//
// So the lower case has five rows at 3/8 (top, counter, middle, counter, bottom) and seven
// at 1/2, the capitals eight and ten, and the question mark drawn at y = 4 starts on row 8,
// the top of the rectangle that erases it, as the Hershey face's did.
constexpr std::array levels{
    GridLevel{'A', 32},  GridLevel{'B', 40},  GridLevel{'X', 59},  GridLevel{'D', 64},
    GridLevel{'M', 72},  GridLevel{'F', 82},  GridLevel{'E', 91},  GridLevel{'G', 96},
    GridLevel{'H', 104}, GridLevel{'P', 114}, GridLevel{'J', 126},
};

// A column is half a pixel at half the design size, so that a thick stem is two columns
// side by side: two pixels there, one or two at the other sizes, never two with a gap.
// Every glyph keeps a free column before the next one's ink at all three widths the show
// draws it at (1/2, 5/8 and 3/4 of the design size).
constexpr std::array glyphs{
    GridGlyph{' ', 12, ""},
    GridGlyph{'!', 10, "4A4M 5A5M 4G5G 4H5H"},
    GridGlyph{'"', 12, "3A3X 8A8X"},
    GridGlyph{'#', 20, "6A4H cAaH 2XfX 1GeG"},
    GridGlyph{'$', 20, "fBcA6A3B3X6DcFfEfGcH6H3G 9A9P"},
    GridGlyph{'%', 20, "2HgA 4A6A6D4D4A cFeFeHcHcF"},
    GridGlyph{'&', 22, "iH6D5B7AaAcBcX3F3G6HcHhF"},
    GridGlyph{'\'', 10, "4A4X 5A5X"},
    GridGlyph{'(', 12, "9A5D5F9J"},
    GridGlyph{')', 12, "3A7D7F3J"},
    GridGlyph{'*', 16, "7A7D 3BbX bB3X"},
    GridGlyph{'+', 20, "9X9G 2FgF"},
    GridGlyph{',', 10, "2G5G 2H5H 5H5P2J"},
    GridGlyph{'-', 16, "2FcF"},
    GridGlyph{'.', 10, "2G5G 2H5H"},
    GridGlyph{'/', 16, "1JcA"},
    GridGlyph{'0', 18, "6AaAeBeGaH6H2G2B6A 3B3G dBdG"},
    GridGlyph{'1', 18, "4B8A 8A8H 9A9H 4HdH"},
    GridGlyph{'2', 18, "3B6AcAfBfX2HfHfG eX3H"},
    GridGlyph{'3', 18, "3B6AcAfBfXcD7D cDfFfGcH6H3G"},
    GridGlyph{'4', 18, "cAcH dAdH cA2FgF 9HfH"},
    GridGlyph{'5', 18, "eA4A3DbDfFfGcH6H3G"},
    GridGlyph{'6', 18, "eBbA6A3B3G6HcHfGfFcD3D 4B4G"},
    GridGlyph{'7', 18, "2B2AfA7H eA6H"},
    GridGlyph{'8', 18, "6AcAfBfXcD6D3X3B6A 6D2F2G6HcHgGgFcD"},
    GridGlyph{'9', 18, "fD6D3X3B6AcAfBfGcH6H3G eBeG"},
    GridGlyph{':', 10, "2X5X 2D5D 2G5G 2H5H"},
    GridGlyph{';', 10, "2X5X 2D5D 2G5G 2H5H 5H5P2J"},
    GridGlyph{'<', 20, "gX2FgG"},
    GridGlyph{'=', 20, "2MgM 2GgG"},
    GridGlyph{'>', 20, "2XgF2G"},
    GridGlyph{'?', 20, "3B5AcAfBfXcD9D9M eBeX 8D8M 3B3X 8G9G 8H9H"},
    GridGlyph{'@', 24, "eFcD8D6F8GcGeFeD eGiFiBgA6A3B3G6HgH"},
    GridGlyph{'A', 26, "4HbA bAiH cAjH 7FgF 2H7H gHmH"},
    GridGlyph{'B', 24, "4A4H 5A5H 2AeAgBgXeD6D hBhX eDiFiGgH2H jFjG"},
    GridGlyph{'C', 22, "iAiBgA8A4B2D2F4G8HgHiG 3D3F"},
    GridGlyph{'D', 24, "4A4H 5A5H 2AeAiBiGeH2H jBjG"},
    GridGlyph{'E', 22, "4A4H 5A5H 2AiAiB 6DeD 2HiHiG"},
    GridGlyph{'F', 22, "4A4H 5A5H 2AiAiB 6DeD 2H8H"},
    GridGlyph{'G', 24, "jBgA8A4B2D2F4G8HeHiG 3D3F iFiG jFjG cFkF"},
    GridGlyph{'H', 24, "4A4H 5A5H gAgH hAhH 2A8A eAkA 2H8H eHkH 6DgD"},
    GridGlyph{'I', 16, "6A6H 7A7H 2AcA 2HcH"},
    GridGlyph{'J', 18, "aAaG bAbG 8AeA aG8H4H2G2F"},
    GridGlyph{'K', 26, "4A4H 5A5H 2A8A 2H8H eAkA gHmH 6FhA aDiH bDjH"},
    GridGlyph{'L', 22, "4A4H 5A5H 2A8A 2HiHiF"},
    GridGlyph{'M', 28, "4A4H 4AcH 5AdH dHkA kAkH lAlH 2H6H iHoH 2A4A kAoA"},
    GridGlyph{'N', 24, "4A4H 4AiH 5AjH iAiH 2A6A 2H8H gAkA"},
    GridGlyph{'O', 28, "8AgAmBmGgH8H2G2B8A 3B3G nBnG"},
    GridGlyph{'P', 24, "4A4H 5A5H 2AeAiBiXeD6D jBjX 2H8H"},
    GridGlyph{'Q', 28, "8AgAmBmGgH8H2G2B8A 3B3G nBnG eFnP"},
    GridGlyph{'R', 24, "4A4H 5A5H 2AeAiBiXeD6D jBjX cDgGiHkH dDhG 2H8H"},
    GridGlyph{'S', 22, "hAhBfA5A3B3X5DeFhEhGfH4H2G2H 4DfF"},
    GridGlyph{'T', 24, "2B2AkAkB aAaH bAbH 7HeH"},
    GridGlyph{'U', 24, "4A4G 5A5G 5G7HeHiGiA 2A8A gAkA"},
    GridGlyph{'V', 24, "4AbH 5AcH cHjA 2A8A hAkA"},
    GridGlyph{'W', 32, "4A9H 5AaH aHfA fAkH gAlH lHqA 2A7A oAsA"},
    GridGlyph{'X', 26, "4AiH 5AjH iA4H 2A8A gAkA 2H7H gHmH"},
    GridGlyph{'Y', 24, "4AaD 5AbD bDiA aDaH bDbH 2A8A gAkA 7HeH"},
    GridGlyph{'Z', 24, "3B3AiA3HiHiG jA4H"},
    GridGlyph{'[', 12, "8A4A4J8J"},
    GridGlyph{'\\', 16, "1AcJ"},
    GridGlyph{']', 12, "3A7A7J3J"},
    GridGlyph{'^', 16, "2X7AcX"},
    GridGlyph{'_', 18, "0JgJ"},
    GridGlyph{'`', 10, "3A6X"},
    GridGlyph{'a', 20, "3XcXeM eMeG fMfG fGhH eF6F3G5HaHeG"},
    GridGlyph{'b', 22, "4A4H 5A5H 2A4A 5M8XeXhMhGeH8H5G iMiG"},
    GridGlyph{'c', 20, "gMgX6X3M3G6HeHgG 4M4G"},
    GridGlyph{'d', 22, "eMcX6X3M3G6HcHeG 4M4G eAeH fAfH cAfA fHiH"},
    GridGlyph{'e', 20, "3FgFgMeX6X3M3G6HfH 4M4G"},
    GridGlyph{'f', 16, "6X6H 7X7H 6X6B8AcAeB 2XbX 3HaH"},
    GridGlyph{'g', 20, "eMcX6X3M3F6GcGeF 4M4F eXeP fXfP ePcJ4J2P2H fXiX"},
    GridGlyph{'h', 22, "4A4H 5A5H 2A4A 5M8XcXeMeH fMfH 2H7H cHhH"},
    GridGlyph{'i', 12, "4X4H 5X5H 4B5B 2X4X 2H7H"},
    GridGlyph{'j', 14, "8X8P 9X9P 8P6J3J2P 8A9A 6X8X"},
    GridGlyph{'k', 22, "4A4H 5A5H 2A4A fX6F 9MgH aMhH dXiX 2H7H eHiH"},
    GridGlyph{'l', 12, "4A4H 5A5H 2A4A 2H8H"},
    GridGlyph{'m', 30, "4X4H 5X5H 2X4X 5M8XcXeMeH fMfH fMhXlXnMnH oMoH 2H7H cHhH lHqH"},
    GridGlyph{'n', 22, "4X4H 5X5H 2X4X 5M8XcXeMeH fMfH 2H7H cHhH"},
    GridGlyph{'o', 20, "6XbXfMfGbH6H2G2M6X 3M3G eMeG"},
    GridGlyph{'p', 22, "4X4J 5X5J 2X4X 5M8XeXhMhGeH8H5G iMiG 2J8J"},
    GridGlyph{'q', 22, "eMcX6X3M3G6HcHeG 4M4G eXeJ fXfJ cJiJ"},
    GridGlyph{'r', 18, "4X4H 5X5H 2X4X 5M8XcXeM 2H8H"},
    GridGlyph{'s', 18, "dX5X2D2M4FbFeEeGcH2H"},
    GridGlyph{'t', 16, "6B6G8HcHeG 7B7G 2XcX"},
    GridGlyph{'u', 22, "2X4X 4X4G 5X5G 5G8HcHfG fXfH dXfX fHiH"},
    GridGlyph{'v', 20, "2X8H 3X9H 9HfX 1X5X dXhX"},
    GridGlyph{'w', 30, "2X7H 3X8H 8HcX cXhH dXiH iHnX 1X5X lXpX"},
    GridGlyph{'x', 22, "2XfH 3XgH fX2H 1X5X dXhX 1H5H dHiH"},
    GridGlyph{'y', 22, "2X9H 3XaH gX7P5J2J 1X5X eXiX"},
    GridGlyph{'z', 20, "3M3XfX2HfHfG eX1H"},
    GridGlyph{'{', 12, "9A7B7X5F7G7P9J"},
    GridGlyph{'|', 10, "4A4J"},
    GridGlyph{'}', 12, "3A5B5X7F5G5P3J"},
    GridGlyph{'~', 18, "2F5DaFeD"},
    GridGlyph{168, 20, "8A9A 8B9B 9M9F5F3G5HcHfG 8M8F 2G2E"},  // the inverted question mark
};

constexpr GridDesign design{{1, 1}, {1, 4}, 36, 'H', 0, levels, glyphs};

}  // namespace

const GridDesign& triplexSmallDesign() { return design; }

}  // namespace fontbuild
