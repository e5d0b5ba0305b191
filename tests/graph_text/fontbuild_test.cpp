// The font build step: reading Hershey and console font data, and the images it makes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fonts/tool/fontbuild_testing.h"
#include "platform/graph/graph_testing.h"

namespace {

using namespace fontbuild;

// Feeds small hand-made inputs to the font builder and checks the glyphs, cells and finished
// images it returns. Stroked fonts start as Hershey records or grid designs, become cells and then
// font data, which the kit's own parser reads back in one test. Console fonts go from PSF bytes
// through the code page to a bitmap of eight bytes per character. Two tests read real Hershey
// files, so they need LUMENTA_HERSHEY_DIR.
TEST(Hershey, ReadsBoundsStrokesAndContinuedLines) {
    // A blank, then the full stop's diamond, whose record runs on to the next line.
    const auto glyphs = parseHershey(
        "  699  1JZ\n"
        "  710  6MWRYQZR[\n"
        "SZRY\n");
    ASSERT_EQ(glyphs.size(), 2u);
    // A coordinate is its letter's distance from 'R', so the bounds J and Z are -8 and 8.
    EXPECT_EQ(glyphs[0].left, -8);
    EXPECT_EQ(glyphs[0].right, 8);
    EXPECT_TRUE(glyphs[0].strokes.empty());
    EXPECT_EQ(glyphs[1].left, -5);
    EXPECT_EQ(glyphs[1].right, 5);
    ASSERT_EQ(glyphs[1].strokes.size(), 1u);
    // The record's count of 6 includes the bounds pair MW, which leaves five points: RY, QZ, R[,
    // SZ and RY, the last two from the second line.
    ASSERT_EQ(glyphs[1].strokes[0].size(), 5u);
    EXPECT_EQ(glyphs[1].strokes[0][0].x, 0);
    EXPECT_EQ(glyphs[1].strokes[0][0].y, 7);
    EXPECT_EQ(glyphs[1].strokes[0][3].x, 1);
    EXPECT_EQ(glyphs[1].strokes[0][3].y, 8);
}

TEST(Hershey, PenUpSplitsStrokes) {
    // The pair of a blank and 'R' lifts the pen and counts among the six. The carriage return must
    // not be read as data.
    const auto glyphs = parseHershey("  717  6JZNFNM RVFVM\r\n");
    ASSERT_EQ(glyphs.size(), 1u);
    ASSERT_EQ(glyphs[0].strokes.size(), 2u);
    EXPECT_EQ(glyphs[0].strokes[1][0].x, 4);
    EXPECT_EQ(glyphs[0].strokes[1][1].y, -5);
}

TEST(Hershey, MalformedDataIsRejected) {
    // In turn: a letter inside the glyph number, a count of nine with only two pairs present, a
    // blank count, and a line that ends within the number.
    for (const char* bad : {"  7x0  1JZ\n", "  710  9MWRY\n", "  710   \n", "  7"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseHershey(bad), std::runtime_error);
    }
}

// Builds a PSF1 file with glyphs eight rows high. The mode byte always announces a Unicode table,
// even when the one passed is empty, and its lowest bit stands for 512 glyphs. Row r of glyph g
// holds g + r, cut to a byte, so a test can tell from a known row which glyph it came from.
std::vector<std::uint8_t> psf(int glyphs, const std::vector<std::uint16_t>& table) {
    std::vector<std::uint8_t> data{0x36, 0x04, std::uint8_t(glyphs == 512 ? 3 : 2), 8};
    for (int g = 0; g < glyphs; ++g)
        for (int row = 0; row < 8; ++row) data.push_back(std::uint8_t(g + row));
    for (auto u : table) {
        data.push_back(std::uint8_t(u));
        data.push_back(std::uint8_t(u >> 8));
    }
    return data;
}

TEST(ConsoleFont, MapsUnicodeToGlyphsAndSkipsSequences) {
    std::vector<std::uint16_t> table;
    for (int g = 0; g < 256; ++g) {
        if (g == 3) {
            // 0xFFFE opens a sequence that runs to the entry's end. Its 0x41 must not map 'A' to
            // glyph 3, nor may the accent get a glyph of its own.
            table.insert(table.end(), {0x25B6, 0xFFFE, 0x0041, 0x0301});  // a sequence after
        } else if (g == 65) {
            table.push_back(0x41);
        }
        // Entries are matched to glyphs by position, so a glyph without code points still needs
        // its 0xFFFF.
        table.push_back(0xFFFF);
    }
    const auto font = parsePsf(psf(256, table));
    EXPECT_EQ(font.height, 8);
    EXPECT_EQ(font.glyphOf.at(U'A'), 65);
    EXPECT_EQ(font.glyphOf.at(U'▶'), 3);
    EXPECT_EQ(font.glyph(65)[2], 67);
    EXPECT_EQ(font.glyphOf.count(0x301), 0u);
}

TEST(ConsoleFont, BadDataIsRejected) {
    std::vector<std::uint16_t> table(256, 0xFFFF);
    auto noTable = psf(256, table);
    // Clearing the mode byte drops the table flag while the glyphs stay whole.
    noTable[2] = 0;
    auto truncatedTable = psf(256, table);
    // Three bytes less removes the last terminator and splits the one before it.
    truncatedTable.resize(truncatedTable.size() - 3);
    auto truncatedGlyphs = psf(256, {});
    truncatedGlyphs.resize(100);
    for (const auto& bad : {noTable, truncatedTable, truncatedGlyphs,
                            std::vector<std::uint8_t>{0x72, 0xb5, 0x4a, 0x86}}) {
        EXPECT_THROW(parsePsf(bad), std::runtime_error);
    }
}

TEST(BitmapFont, GlyphsGoToTheirCodePageCodesWithTheArrowAlternates) {
    std::vector<std::uint16_t> table;
    for (int g = 0; g < 256; ++g) {
        if (g == 10) table.push_back(0x25B6);  // the font calls code 16's arrow U+25B6
        if (g == 20) table.push_back(0x00BF);  // inverted question mark, code 168
        if (g == 30) table.push_back(0x263A);  // white smiley, code 1
        table.push_back(0xFFFF);
    }
    const auto out = buildBitmapFont(parsePsf(psf(256, table)), codePage437());
    auto rowOf = [&](int code, int row) { return out[std::size_t(code * 8 + row)]; };
    // Each expected byte names its source glyph: row 7 of code 168 is 20 + 7 = 27, so it came from
    // glyph 20.
    EXPECT_EQ(rowOf(16, 0), 10);
    EXPECT_EQ(rowOf(168, 7), 27);
    EXPECT_EQ(rowOf(1, 1), 31);
    EXPECT_EQ(rowOf('A', 0), 0);  // not in this font: blank
}

// The bitmap build finds a character's glyph through this table, so a wrong entry would draw
// another glyph or a blank.
TEST(CodePage, ControlCodesAreTheirScreenSymbols) {
    const auto cp = codePage437();
    EXPECT_EQ(cp[1], U'☺');
    EXPECT_EQ(cp[31], U'▼');
    EXPECT_EQ(cp['A'], U'A');
    EXPECT_EQ(cp[127], U'⌂');
    EXPECT_EQ(cp[168], U'¿');
    EXPECT_EQ(cp[219], U'█');
}

TEST(StrokedImage, CarriesOurWidthsTheShapesAndTheTurnedQuestionMark) {
    const FaceSource* triplex = nullptr;
    for (const auto& f : strokedFaces())
        if (f.number == 1) triplex = &f;
    ASSERT_NE(triplex, nullptr);
    ASSERT_NE(triplex->file, nullptr);
    // The records start at the blank, so a character's glyph is at its code minus 32.
    const auto glyphs = readHershey(std::string(LUMENTA_HERSHEY_DIR) + "/" + triplex->file);
    const auto data = buildStrokedFont(*triplex, glyphs);
    const auto font = graph::detail::StrokeFont::parse(data);
    ASSERT_TRUE(font);

    // Advances come from the face's own width list, not from the Hershey bounds.
    for (auto entry : triplex->widths)
        EXPECT_EQ(font->advance(std::uint8_t(entry.ch)), entry.width);
    EXPECT_EQ(font->advance(1), 0);
    EXPECT_EQ(font->vertexCount(1), 0u);

    // ',' is Hershey's, stroke for stroke, moved into the cell.
    const auto& comma = glyphs[',' - 32];
    // Counts vertices in the font, where one pen-up vertex stands between two strokes; the first
    // stroke has none before it.
    std::size_t at = 0;
    for (const auto& stroke : comma.strokes) {
        if (at > 0) {
            EXPECT_TRUE(font->vertex(',', at++).penUp);
        }
        for (auto p : stroke) {
            const auto v = font->vertex(',', at++);
            EXPECT_EQ(v.x, p.x - comma.left);
            EXPECT_EQ(v.y, p.y - triplex->top);
        }
    }
    // Equal counts show that nothing follows the last stroke.
    EXPECT_EQ(font->vertexCount(','), at);
    // 168 is '?' point for point, turned about the middle of its box.
    ASSERT_EQ(font->vertexCount(168), font->vertexCount('?'));
    const auto& q = glyphs['?' - 32];
    // A half turn swaps capital top and baseline, so a point and its image add up to the sum of
    // those two heights. With a top of -16 they would be 4 and 25, a sum of 29.
    const int sumY = 2 * (-triplex->top) - 3;  // capitals -12 and baseline 9, in cell units
    for (std::size_t i = 0; i < font->vertexCount('?'); ++i) {
        const auto a = font->vertex('?', i), b = font->vertex(168, i);
        EXPECT_EQ(a.penUp, b.penUp);
        if (a.penUp) continue;
        EXPECT_EQ(a.x + b.x, q.right - q.left);
        EXPECT_EQ(a.y + b.y, sumY);
    }
}

// A replacement glyph takes the place of the face's own, in the same cell.
TEST(StrokedImage, AReplacementTakesTheFacesPlace) {
    std::string blanks;
    // One bounds-only record for each code from 32 to 126.
    for (int i = 0; i < 95; ++i) blanks += "    1  1JZ\n";
    const auto glyphs = parseHershey(blanks);
    ASSERT_EQ(glyphs.size(), 95u);
    const GlyphReplacement bang[] = {{'!', "    0  6MWRFRT RRYRZ"}};
    FaceSource face{"f", 1, "test", nullptr, {1, 1}, {1, 1}, -20, 16, {}, bang};
    const auto cells = hersheyCells(face, glyphs);
    ASSERT_TRUE(cells.glyphs['!']);
    const auto& strokes = cells.glyphs['!']->strokes;
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0][0].x, 5);   // R is 0, the box starts at M = -5
    EXPECT_EQ(strokes[0][0].y, 8);   // F is -12, the cell's top -20
    EXPECT_EQ(strokes[1][1].y, 28);  // Z is 8
    // The advance follows the replacement's own box, M to W, 5 + 5 = 10, not the 16 of the blank
    // it replaces.
    EXPECT_EQ(cells.glyphs['!']->advance, 10);
    EXPECT_TRUE(cells.glyphs['"']->strokes.empty());
}

TEST(GridDesign, PointsAreColumnsAndLevelsAndABlankLiftsThePen) {
    const GridLevel levels[] = {{'A', 3}, {'H', 60}};
    // A point is a column and a level letter. Columns go on past 9 with letters, a being 10, so
    // "cH" is column 12 at level 60.
    const GridGlyph glyphs[] = {{'L', 6, "2A2H8H"}, {'=', 5, "1AcA 1HcH"}, {' ', 4, ""}};
    const GridDesign design{{2, 3}, {1, 8}, 10, 'H', 18, levels, glyphs};
    const auto cells = gridCells(design);
    EXPECT_EQ(cells.scaleX.num, 2);
    EXPECT_EQ(cells.scaleY.den, 8);
    EXPECT_EQ(cells.cellHeight, 10);
    // The design names its baseline by level letter, and H lies at 60.
    EXPECT_EQ(cells.baseline, 60);
    EXPECT_EQ(cells.smallestHeight, 18);
    ASSERT_TRUE(cells.glyphs['L']);
    EXPECT_EQ(cells.glyphs['L']->advance, 6);
    ASSERT_EQ(cells.glyphs['L']->strokes.size(), 1u);
    ASSERT_EQ(cells.glyphs['L']->strokes[0].size(), 3u);
    EXPECT_EQ(cells.glyphs['L']->strokes[0][2].x, 8);
    EXPECT_EQ(cells.glyphs['L']->strokes[0][2].y, 60);
    ASSERT_EQ(cells.glyphs['=']->strokes.size(), 2u);
    EXPECT_EQ(cells.glyphs['=']->strokes[1][1].x, 12);
    // A blank glyph exists without strokes, unlike 'M', which the design does not list and which
    // stays unset.
    ASSERT_TRUE(cells.glyphs[' ']);
    EXPECT_TRUE(cells.glyphs[' ']->strokes.empty());
    EXPECT_FALSE(cells.glyphs['M']);
}

TEST(GridDesign, MalformedGlyphsAreRejected) {
    const GridLevel levels[] = {{'A', 3}, {'H', 60}};
    // In turn: an unlisted level, a column letter without a level, a bad column, a stroke of one
    // point, a second stroke of one point, and a point cut off after its column.
    for (const char* bad : {"2A2Q", "2Ag", "!A2H", "2A", "2A2H 3A", "2A2"}) {
        SCOPED_TRACE(bad);
        const GridGlyph glyphs[] = {{'x', 6, bad}};
        EXPECT_THROW(gridCells({{1, 1}, {1, 1}, 10, 'H', 0, levels, glyphs}), std::runtime_error);
    }
    // A character may be designed only once.
    const GridGlyph twice[] = {{'x', 6, "2A2H"}, {'x', 6, "3A3H"}};
    EXPECT_THROW(gridCells({{1, 1}, {1, 1}, 10, 'H', 0, levels, twice}), std::runtime_error);
    const GridGlyph fine[] = {{'x', 6, "2A2H"}};
    // The baseline letter must be among the levels too, even when the glyphs are well formed.
    EXPECT_THROW(gridCells({{1, 1}, {1, 1}, 10, 'Z', 0, levels, fine}), std::runtime_error);
}

// A design that leaves glyphs to the face takes them on its own grid, each point on the
// nearest unit (halves up, as the kit places units), and keeps its own; cells of another
// height cannot complete it.
TEST(GridDesign, AShortDesignTakesTheFacesOtherGlyphsOnItsGrid) {
    using Glyphs = std::vector<std::optional<CellGlyph>>;
    CellFont whole{{9, 10}, {5, 4}, 45, 0, 0, Glyphs(256)};
    whole.glyphs['A'] = CellGlyph{22, {{{17, 32}, {0, 8}}}};
    whole.glyphs['b'] = CellGlyph{17, {{{1, 1}, {2, 2}}}};
    // A point keeps its drawn place when multiplied by the face's scale over the design's: 9/10
    // over 16/11 is 99/160 across, and 5/4 over 16/9 is 45/64 down.
    CellFont design{{16, 11}, {16, 9}, 45, 20, 0, Glyphs(256)};
    design.glyphs['b'] = CellGlyph{17, {{{2, 6}, {2, 20}}}};
    const auto done = completedFrom(design, whole);
    ASSERT_TRUE(done.glyphs['A']);
    // The advance is taken over as it is; only the points are rescaled.
    EXPECT_EQ(done.glyphs['A']->advance, 22);
    // 17 * 99/160 = 10.5, 32 * 45/64 = 22.5 (a half), 8 * 45/64 = 5.6.
    const auto& a = done.glyphs['A']->strokes.at(0);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].x, 11);
    EXPECT_EQ(a[0].y, 23);
    EXPECT_EQ(a[1].x, 0);
    EXPECT_EQ(a[1].y, 6);
    ASSERT_TRUE(done.glyphs['b']);
    EXPECT_EQ(done.glyphs['b']->strokes.at(0).at(0).y, 6);  // its own
    EXPECT_FALSE(done.glyphs['c']);
    // Both cells were 45 high until here.
    whole.cellHeight = 40;
    EXPECT_THROW(completedFrom(design, whole), std::runtime_error);
}

// The small font and triplex's small sizes are ours, whole; sans serif's smallest size is
// ours in part and the face's for the rest: in each, every printable character and the
// inverted question mark have a glyph.
TEST(GridDesign, OurDesignsHaveEveryPrintableCharacter) {
    std::vector<CellFont> designs{gridCells(smallDesign()), gridCells(triplexSmallDesign())};
    for (const auto& face : strokedFaces())
        if (face.number == 3)
            designs.push_back(completedFrom(
                gridCells(*face.smallSizes),
                hersheyCells(face,
                             readHershey(std::string(LUMENTA_HERSHEY_DIR) + "/" + face.file))));
    // Three designs prove that face 3 was found; without it the loop below would pass over sans
    // serif unnoticed.
    ASSERT_EQ(designs.size(), 3u);
    for (const auto& cells : designs) {
        for (int code = 32; code <= 126; ++code) {
            SCOPED_TRACE(code);
            ASSERT_TRUE(cells.glyphs[code]);
            EXPECT_GT(cells.glyphs[code]->advance, 0);
            // Only the blank may be without strokes, and it must be.
            EXPECT_EQ(cells.glyphs[code]->strokes.empty(), code == ' ');
        }
        ASSERT_TRUE(cells.glyphs[168]);
        EXPECT_FALSE(strokedFontData(cells).empty());
    }
}

TEST(FontImage, HeaderIsTheKitsWithTheChecksumOfTheData) {
    const std::vector<std::uint8_t> data{1, 2, 3, 4, 5};
    const auto image = fontImage(3, data);
    ASSERT_EQ(image.size(), graph::detail::imageHeaderSize + data.size());
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "LFNT");
    EXPECT_EQ(image[4], 3);
    // The data's length, five bytes, in its low byte.
    EXPECT_EQ(image[6], 5);
    const std::uint32_t sum = graph::detail::imageChecksum(data);
    // The checksum is stored low byte first. The top byte is widened to unsigned before its shift,
    // since 128 or more would not fit an int.
    EXPECT_EQ(image[10] | image[11] << 8 | image[12] << 16 | std::uint32_t(image[13]) << 24, sum);
}

}  // namespace
