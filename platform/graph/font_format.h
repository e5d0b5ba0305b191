#pragma once

// The data of a stroked font image, after the kit's image header. Written by the font build
// step, read by the kit. All numbers little-endian.
//
//   0      u8   format version (formatVersion)
//   1      u8   baseline, font units from the top of the cell (used with byte 11)
//   2-9    u16  scaleXNum, scaleXDen, scaleYNum, scaleYDen: design-size pixels per font unit
//   10     u8   cell height in design-size pixels (what textHeight reports at size 1:1)
//   11     u8   smallest height, in sixteenths of the design size; 0: none. Drawn lower than
//               that but at least half as high, the glyphs keep that height, standing on the
//               baseline of the size asked for, so that a font designed for a few pixel rows
//               keeps them all.
//   12     256 glyph records in code page 437 order, glyphRecordSize bytes each:
//            u8 advance (design-size pixels), u16 first vertex, u16 vertex count
//   then   the vertices, vertexSize bytes each: i8 x, i8 y in font units from the top-left
//          of the character cell; x == penUp lifts the pen before the next vertex.
//
// A font with a design of its own for its small sizes holds two such blocks:
//   0      u8   pairVersion
//   1      u8   the largest height the first block serves, in sixteenths of the design size
//   2-5    u32  the first block's length
//   6      the first block (for heights up to byte 1), then the second (for the others)

#include <cstddef>
#include <cstdint>

namespace graph::fontformat {

constexpr std::uint8_t formatVersion = 1;
constexpr std::uint8_t pairVersion = 2;
constexpr std::size_t pairHeaderSize = 6;
constexpr std::size_t glyphCount = 256;
constexpr std::size_t glyphTableOffset = 12;
constexpr std::size_t glyphRecordSize = 5;
constexpr std::size_t vertexOffset = glyphTableOffset + glyphCount * glyphRecordSize;
constexpr std::size_t vertexSize = 2;
constexpr std::int8_t penUp = -128;

// The 8x8 bitmap font: 256 glyphs in code page 437 order, 8 bytes each, top row first,
// the most significant bit the leftmost pixel.
constexpr std::size_t bitmapGlyphBytes = 8;
constexpr std::size_t bitmapFontBytes = glyphCount * bitmapGlyphBytes;

}  // namespace graph::fontformat
