#pragma once

// The kit's three stroked fonts: which Hershey face or design of our own each is made from,
// and the metrics that fit the show's layouts.

#include <span>

namespace fontbuild {

struct Ratio {
    int num = 1;
    int den = 1;
};

struct WidthEntry {
    char ch;
    int width;  // design-size pixels
};

// A glyph drawn anew for a face, as one record in the Hershey data's own syntax.
struct GlyphReplacement {
    char ch;
    const char* record;
};

struct GridDesign;

struct FaceSource {
    const char* symbol;      // the accessor in graph::linked
    int number;              // the kit's font number
    const char* file;        // Hershey file in the font folder, glyphs from code 32 on
    const GridDesign* grid;  // instead of a Hershey face: our own design (the rest unused)
    Ratio scaleX;            // design-size pixels per font unit
    Ratio scaleY;
    int top;                             // font y of the cell's top edge (capitals start at -12)
    int bottom;                          // font y of the cell's bottom edge (descenders end at 16)
    std::span<const WidthEntry> widths;  // our advances where they differ from Hershey's
    std::span<const GlyphReplacement> replacements = {};
    const GridDesign* smallSizes = nullptr;  // our own design for the small sizes, if any;
                                             // the glyphs it lacks are the face's
    int smallUpTo = 0;  // the largest height it draws, in sixteenths of the design size
};

std::span<const FaceSource> strokedFaces();

}  // namespace fontbuild
