/*
 * Turns a design written as short strings into a CellFont. gridCells finds the baseline, then has
 * parseGlyph read each glyph into the slot of its code; slots of codes the design lacks stay
 * empty. Points stay in columns and font units, and the scales are handed on beside them, not yet
 * applied.
 */
#include "platform/fonts/tool/grid_design.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/graph/font_format.h"

namespace fontbuild {

namespace {

[[noreturn]] void fail(const GridGlyph& glyph, const char* what) {
    throw std::runtime_error("grid design, glyph " + std::to_string(glyph.code) + ": " + what);
}

// '7' gives 7, 'a' gives 10 and 'z' gives 35; capitals and other characters give -1, which
// parseGlyph refuses.
int column(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

const GridLevel* findLevel(const GridDesign& design, char name) {
    for (const auto& l : design.levels)
        if (l.name == name) return &l;
    return nullptr;
}

CellGlyph parseGlyph(const GridDesign& design, const GridGlyph& glyph) {
    CellGlyph cell{glyph.advance, {}};
    const std::string_view text = glyph.strokes;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        auto& stroke = cell.strokes.emplace_back();
        // Takes two characters at a time up to the next blank. With levels a and b, "0a5b 3a3b"
        // makes two strokes, the first from column 0 on level a to column 5 on level b.
        for (; pos < text.size() && text[pos] != ' '; pos += 2) {
            if (pos + 1 >= text.size()) fail(glyph, "a point without its level");
            const int x = column(text[pos]);
            if (x < 0) fail(glyph, "unknown column");
            const GridLevel* level = findLevel(design, text[pos + 1]);
            if (!level) fail(glyph, "unknown level");
            stroke.push_back({x, level->y});
        }
        if (stroke.size() < 2) fail(glyph, "a stroke of a single point draws nothing");
    }
    return cell;
}

}  // namespace

CellFont gridCells(const GridDesign& design) {
    const GridLevel* baseline = findLevel(design, design.baseline);
    if (!baseline) throw std::runtime_error("grid design: the baseline is not a level");
    CellFont font{design.scaleX,
                  design.scaleY,
                  design.cellHeight,
                  baseline->y,
                  design.smallestHeight,
                  std::vector<std::optional<CellGlyph>>(graph::fontformat::glyphCount)};
    for (const auto& glyph : design.glyphs) {
        auto& slot = font.glyphs[glyph.code];
        // A glyph without strokes fills its slot too, so a blank given twice is also caught.
        if (slot) fail(glyph, "given twice");
        slot = parseGlyph(design, glyph);
    }
    return font;
}

}  // namespace fontbuild
