#pragma once

// A stroked design of our own on a coarse grid, for a face that must read at a few pixels
// high. Each glyph is one short string: a point is a column (0-9, then a-z) and a level
// letter; the points of a word are joined by strokes, and a blank lifts the pen. A level is
// a row of the grid, set (in font units) where it falls on its own pixel row at each size
// the face is drawn at, so that gaps and counters stay open there.

#include <cstdint>
#include <span>

#include "platform/fonts/tool/faces.h"
#include "platform/fonts/tool/stroked_image.h"

namespace fontbuild {

struct GridLevel {
    char name;
    int y;  // font units from the cell's top edge
};

struct GridGlyph {
    std::uint8_t code;
    int advance;          // design-size pixels
    const char* strokes;  // empty for a blank
};

struct GridDesign {
    Ratio scaleX;        // design-size pixels per column
    Ratio scaleY;        // design-size pixels per font unit of a level
    int cellHeight;      // design-size pixels
    char baseline;       // the level the glyphs stand on
    int smallestHeight;  // sixteenths of the design size: never drawn lower (font_format.h)
    std::span<const GridLevel> levels;
    std::span<const GridGlyph> glyphs;
};

// Throws std::runtime_error on a malformed glyph: an unknown column or level, a stroke of a
// single point, a code given twice; or on a baseline that is not a level.
CellFont gridCells(const GridDesign& design);

// The small font.
const GridDesign& smallDesign();

// Triplex at the small sizes (faces.cpp says up to which).
const GridDesign& triplexSmallDesign();

// Sans serif at its smallest size: the lower case and "W"; the face gives the rest.
const GridDesign& sansSerifSmallDesign();

}  // namespace fontbuild
