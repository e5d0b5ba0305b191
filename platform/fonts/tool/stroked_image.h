#pragma once

// The data of a stroked font image (font_format.h), from glyphs placed in their cells: Hershey
// faces converted with our metrics, or our own grid design.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/fonts/tool/faces.h"
#include "platform/fonts/tool/hershey.h"

namespace fontbuild {

struct CellPoint {
    int x = 0;  // font units from the cell's left edge
    int y = 0;  // font units from the cell's top edge
};

struct CellGlyph {
    int advance = 0;  // design-size pixels
    std::vector<std::vector<CellPoint>> strokes;
};

struct CellFont {
    Ratio scaleX, scaleY;    // design-size pixels per font unit
    int cellHeight = 0;      // design-size pixels
    int baseline = 0;        // font units from the cell's top
    int smallestHeight = 0;  // sixteenths of the design size, 0 for none (font_format.h)
    std::vector<std::optional<CellGlyph>> glyphs;  // by code, graph::fontformat::glyphCount
};

// A Hershey face with our widths and glyph replacements; `glyphs` are its glyphs from code
// 32 on, in file order. Code 168 is '?' turned half a turn.
CellFont hersheyCells(const FaceSource& face, const std::vector<HersheyGlyph>& glyphs);

// Throws std::runtime_error when a glyph does not fit the format.
std::vector<std::uint8_t> strokedFontData(const CellFont& font);

// `design` with every glyph it lacks taken from `whole`, the same face's cells at another
// scale: each point put on the nearest of design's units, so that where a unit of design is
// a pixel the glyph keeps the pixels it has in `whole`. Throws std::runtime_error when a
// glyph is lacking and the two cells differ in height.
CellFont completedFrom(CellFont design, const CellFont& whole);

// One font of two designs (font_format.h): `small` for heights up to `upTo` sixteenths of
// the design size, `large` for the others.
std::vector<std::uint8_t> pairedFontData(int upTo, const std::vector<std::uint8_t>& small,
                                         const std::vector<std::uint8_t>& large);

inline std::vector<std::uint8_t> buildStrokedFont(const FaceSource& face,
                                                  const std::vector<HersheyGlyph>& glyphs) {
    return strokedFontData(hersheyCells(face, glyphs));
}

}  // namespace fontbuild
