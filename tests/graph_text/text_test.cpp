// The text operations: registration, the text style, user sizes, drawing and measuring.
#include <climits>
#include <set>
#include <vector>

#include "platform/fonts/tool/fontbuild_testing.h"
#include "platform/graph/graph_testing.h"
#include "tests/graph_text/text_fixture.h"

namespace {

using namespace graph;
using texttest::Pixels;
using texttest::pixelsOf;
using texttest::TextScreen;
using texttest::useStyle;

std::vector<std::uint8_t> copyOf(std::span<const std::uint8_t> image) {
    return {image.begin(), image.end()};
}

TEST_F(TextScreen, LinkedFontsRegisterUnderTheirNumbers) {
    graph::detail::forgetFonts();
    EXPECT_EQ(registerBgiFont(linked::triplexFont()), triplexFont);
    EXPECT_EQ(registerBgiFont(linked::smallFont()), smallFont);
    EXPECT_EQ(registerBgiFont(linked::sansSerifFont()), sansSerifFont);
    EXPECT_EQ(graphResult(), grOk);
}

TEST_F(TextScreen, DamagedFontImagesAreRefused) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
    };
    const Case cases[] = {
        {"signature", [](auto& b) { b[0] = 'X'; }},
        {"driver signature", [](auto& b) { b[1] = 'D', b[2] = 'R', b[3] = 'V'; }},
        {"one data byte", [](auto& b) { b[200] ^= 1; }},
        {"truncated", [](auto& b) { b.resize(b.size() / 2); }},
        {"header only", [](auto& b) { b.resize(detail::imageHeaderSize); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        graph::detail::forgetFonts();
        auto image = copyOf(linked::smallFont());
        c.damage(image);
        EXPECT_EQ(registerBgiFont(image), grInvalidFont);
        EXPECT_EQ(graphResult(), grInvalidFont);
        EXPECT_EQ(graphResult(), grOk);
        // Nothing was registered: the style falls back to the bitmap font.
        setTextStyle(smallFont, horizDir, 4);
        EXPECT_EQ(getTextSettings().font, defaultFont);
        graphResult();
    }
}

// A well-formed header around data that does not hold together: the checksum is right,
// so only the font's own checks can catch it.
TEST_F(TextScreen, FontDataThatDoesNotHoldTogetherIsRefused) {
    auto resealed = [](std::vector<std::uint8_t> data, int number) {
        std::vector<std::uint8_t> image{'L', 'F', 'N', 'T', std::uint8_t(number), 0};
        auto put32 = [&](std::uint32_t v) {
            for (int s = 0; s < 32; s += 8) image.push_back(std::uint8_t(v >> s));
        };
        put32(std::uint32_t(data.size()));
        put32(detail::imageChecksum(data));
        image.insert(image.end(), data.begin(), data.end());
        return image;
    };
    const auto good = detail::imageData(linked::smallFont());
    std::vector<std::uint8_t> data(good.begin(), good.end());

    EXPECT_EQ(registerBgiFont(resealed(data, smallFont)), smallFont);
    EXPECT_EQ(registerBgiFont(resealed(data, 0)), grInvalidFontNum);
    EXPECT_EQ(registerBgiFont(resealed(data, 4)), grInvalidFontNum);

    auto badVersion = data;
    badVersion[0] = 99;
    EXPECT_EQ(registerBgiFont(resealed(badVersion, smallFont)), grInvalidFont);
    auto zeroDivisor = data;
    zeroDivisor[4] = zeroDivisor[5] = 0;
    EXPECT_EQ(registerBgiFont(resealed(zeroDivisor, smallFont)), grInvalidFont);
    auto glyphPastTheEnd = data;
    glyphPastTheEnd[12 + 'A' * 5 + 2] = 0xFF;  // first vertex far beyond the data
    EXPECT_EQ(registerBgiFont(resealed(glyphPastTheEnd, smallFont)), grInvalidFont);
    EXPECT_EQ(graphResult(), grInvalidFont);
}

TEST_F(TextScreen, StyleSettingsAreReported) {
    setTextStyle(triplexFont, horizDir, 2);
    auto s = getTextSettings();
    EXPECT_EQ(s.font, triplexFont);
    EXPECT_EQ(s.direction, horizDir);
    EXPECT_EQ(s.charSize, 2);
    EXPECT_EQ(s.horiz, leftText);
    EXPECT_EQ(s.vert, topText);
    setTextStyle(smallFont, horizDir, 0);
    EXPECT_EQ(getTextSettings().charSize, 0);
    setTextStyle(smallFont, horizDir, 99);
    EXPECT_EQ(getTextSettings().charSize, 10);
    setTextStyle(smallFont, horizDir, -3);
    EXPECT_EQ(getTextSettings().charSize, 1);
    EXPECT_EQ(graphResult(), grOk);
    setTextStyle(smallFont, 7, 4);
    EXPECT_EQ(graphResult(), grError);
    EXPECT_EQ(getTextSettings().direction, horizDir);
}

TEST_F(TextScreen, FontsThatAreNotThereFallBackToTheBitmapFont) {
    struct Case {
        int font;
        int error;
    };
    const Case cases[] = {
        {4, grFontNotFound}, {10, grFontNotFound}, {11, grInvalidFontNum}, {-1, grInvalidFontNum}};
    for (auto c : cases) {
        SCOPED_TRACE(c.font);
        setTextStyle(c.font, horizDir, 0);
        EXPECT_EQ(graphResult(), c.error);
        EXPECT_EQ(getTextSettings().font, defaultFont);
        EXPECT_EQ(getTextSettings().charSize, 1);
        EXPECT_EQ(textHeight("A"), 8);
    }
    graph::detail::forgetFonts();
    setTextStyle(triplexFont, horizDir, 2);
    EXPECT_EQ(graphResult(), grFontNotFound);
    EXPECT_EQ(getTextSettings().font, defaultFont);
    EXPECT_EQ(getTextSettings().charSize, 2);
    EXPECT_EQ(textWidth("abc"), 48);
}

TEST_F(TextScreen, AZeroDivisorKeepsTheUserSizeInForce) {
    useStyle(smallFont, 0, 3, 2, 5, 4);
    const int width = textWidth("Money"), height = textHeight("Money");
    const int bad[][4] = {{3, 0, 5, 4}, {3, 2, 5, 0}, {0, 0, 0, 0}, {-3, 2, 5, 4}, {3, 2, -5, 4}};
    for (auto& b : bad) {
        setUserCharSize(b[0], b[1], b[2], b[3]);
        EXPECT_EQ(graphResult(), grError);
        EXPECT_EQ(textWidth("Money"), width);
        EXPECT_EQ(textHeight("Money"), height);
    }
    setUserCharSize(3, 1, 5, 4);
    EXPECT_EQ(graphResult(), grOk);
    EXPECT_GT(textWidth("Money"), width);
}

// Each character advances by its width times MultX/DivX, rounded down on its own, so the
// width of a text is the sum of its characters' widths, and 1/2 of an odd width loses half
// a pixel every time.
TEST_F(TextScreen, AdvancesRoundDownPerCharacter) {
    useStyle(smallFont, 0, 1, 1, 1, 1);
    const int w = textWidth("i");
    ASSERT_GT(w, 0);
    for (auto [mult, div] : {std::pair{3, 2}, {1, 2}, {19, 10}, {11, 16}, {9, 4}}) {
        SCOPED_TRACE(mult * 100 + div);
        setUserCharSize(mult, div, 1, 1);
        EXPECT_EQ(textWidth("i"), w * mult / div);
        EXPECT_EQ(textWidth("iiiii"), 5 * (w * mult / div));
    }
}

TEST_F(TextScreen, SizeNScalesByTheSizeTable) {
    for (int font : {triplexFont, smallFont, sansSerifFont}) {
        SCOPED_TRACE(font);
        useStyle(font, 0, 1, 1, 1, 1);
        const int natural = textWidth("W"), height = textHeight("W");
        setTextStyle(font, horizDir, 4);
        EXPECT_EQ(textWidth("W"), natural);
        // Size n is n/4 of the design size both ways (triplex's small sizes in their own
        // design, so the width is the one at that user size).
        for (int size = 1; size <= 10; ++size) {
            SCOPED_TRACE(size);
            setTextStyle(font, horizDir, size);
            const int width = textWidth("W");
            EXPECT_EQ(textHeight("W"), height * size / 4);
            useStyle(font, 0, size, 4, size, 4);
            EXPECT_EQ(width, textWidth("W"));
        }
    }
}

TEST_F(TextScreen, OutTextAdvancesTheCurrentPositionAndOutTextXYDoesNot) {
    useStyle(smallFont, 0, 3, 2, 5, 4);
    moveTo(100, 30);
    outText("Lumenta");
    EXPECT_EQ(getX(), 100 + textWidth("Lumenta"));
    EXPECT_EQ(getY(), 30);
    outTextXY(10, 10, "Need");
    EXPECT_EQ(getX(), 100 + textWidth("Lumenta"));

    // A text drawn in two parts puts the same pixels as in one.
    const Pixels whole = drawn(50, 50, "MATH ???");
    clearDevice();
    moveTo(50, 50);
    outText("MATH");
    outText(" ???");
    EXPECT_EQ(texttest::litPixels().lit, whole.lit);
}

TEST_F(TextScreen, TextIsDrawnInTheCurrentColour) {
    useStyle(triplexFont, 2);
    setColor(12);
    outTextXY(20, 20, "HARD");
    EXPECT_GT(pixelsOf(12), 40);
    EXPECT_EQ(pixelsOf(12) + pixelsOf(0), 640L * 200);
}

// The credits' and the starfield's XOR mode applies to text as to lines: drawn twice, a
// text leaves nothing behind.
TEST_F(TextScreen, XorModeTextDrawnTwiceLeavesNothing) {
    for (int font : {defaultFont, triplexFont, smallFont, sansSerifFont}) {
        SCOPED_TRACE(font);
        clearDevice();
        useStyle(font, font == defaultFont ? 2 : 0, 3, 2, 5, 4);
        setColor(15);
        setWriteMode(xorPut);
        outTextXY(30, 40, "Produced by:");
        EXPECT_GT(pixelsOf(15), 30);
        outTextXY(30, 40, "Produced by:");
        EXPECT_EQ(pixelsOf(0), 640L * 200);
        setWriteMode(copyPut);
    }
}

// A text is the same pixels wherever it lands: across the screen's left and bottom edges,
// where its glyphs are clipped stroke by stroke, as in the middle, where each glyph is drawn
// whole; in XOR mode too, where a pixel that two strokes cover is flipped back; and after a
// mode of another width, where the glyphs' pixels lie elsewhere in the framebuffer.
TEST_F(TextScreen, TextIsTheSamePixelsClippedOrWhole) {
    auto shifted = [](const Pixels& p, int dx, int dy) {
        Pixels out;
        for (auto [x, y] : p.lit)
            if (x + dx >= 0 && y + dy <= getMaxY()) out.lit.insert({x + dx, y + dy});
        return out;
    };
    auto check = [&] {
        for (const auto& style : {texttest::styles::body, texttest::styles::headline,
                                  texttest::styles::title, texttest::styles::triplexSmall}) {
            SCOPED_TRACE(testing::Message() << style.font << "/" << style.charSize);
            style.use();
            for (int mode : {copyPut, xorPut}) {
                setWriteMode(mode);
                const Pixels whole = drawn(12, 80, "1+1=2");
                ASSERT_LT(whole.right(), getMaxX());  // all of it on the screen
                EXPECT_EQ(drawn(-7, 80, "1+1=2").lit, shifted(whole, -19, 0).lit);
                EXPECT_EQ(drawn(12, 180, "1+1=2").lit, shifted(whole, 0, 100).lit);
                setWriteMode(copyPut);
            }
        }
    };
    check();
    closeGraph();
    open(mcga, 0);  // 320x200
    check();
}

TEST_F(TextScreen, TextFarOffTheScreenDrawsOnlyWhatFallsOnIt) {
    useStyle(triplexFont, 0, INT_MAX, 1, INT_MAX, 1);
    setColor(15);
    outTextXY(INT_MIN, INT_MIN, "MATH");
    outTextXY(INT_MAX, INT_MAX, "MATH");
    useStyle(smallFont, 4);
    outTextXY(-5000, 90, "far to the left");
    outTextXY(630, 195, "clipped");
    EXPECT_EQ(pixelsOf(0) + pixelsOf(15), 640L * 200);
    // The one in the corner shows its first letter's left part and nothing past the edge.
    EXPECT_GT(pixelsOf(15), 0);
    EXPECT_EQ(graphResult(), grOk);
}

TEST_F(TextScreen, NothingIsDrawnBeforeGraphicsModeButTextCanBeMeasured) {
    useStyle(smallFont, 4);
    const int width = textWidth("x");
    closeGraph();
    outTextXY(10, 10, "x");
    EXPECT_EQ(graphResult(), grNoInitGraph);
    EXPECT_EQ(textWidth("x"), width);
    EXPECT_GT(width, 0);
}

TEST_F(TextScreen, TheBitmapFontIsEightByEightAPixelPerBit) {
    setTextStyle(defaultFont, horizDir, 1);
    EXPECT_EQ(textWidth("Computer system's programming"), 8 * 29);
    EXPECT_EQ(textHeight("Computer"), 8);
    const Pixels box = drawn(382, 9, "\xdb");  // the full block
    EXPECT_EQ(box.lit.size(), 64u);
    EXPECT_EQ(box.left(), 382);
    EXPECT_EQ(box.right(), 389);
    EXPECT_EQ(box.top(), 9);
    EXPECT_EQ(box.bottom(), 16);

    setTextStyle(defaultFont, horizDir, 3);
    const Pixels big = drawn(0, 0, "\xdb");
    EXPECT_EQ(big.lit.size(), 24u * 24u);
    EXPECT_EQ(textWidth("ab"), 48);

    // Letters keep to their cell: an 'H' at size 1 fits 8x8 and shows both its legs.
    setTextStyle(defaultFont, horizDir, 1);
    const Pixels h = drawn(100, 100, "H");
    EXPECT_GE(h.left(), 100);
    EXPECT_LE(h.right(), 107);
    EXPECT_GE(h.top(), 100);
    EXPECT_LE(h.bottom(), 107);
    EXPECT_GE(h.right() - h.left(), 4);
}

// Code 168 is the question mark turned half a turn in its own box.
TEST_F(TextScreen, EveryStrokedFontHasTheInvertedQuestionMark) {
    for (int font : {triplexFont, smallFont, sansSerifFont}) {
        SCOPED_TRACE(font);
        useStyle(font, 8);
        const Pixels question = drawn(100, 50, "?");
        const Pixels turned = drawn(100, 50, "\xa8");
        ASSERT_FALSE(turned.empty());
        EXPECT_EQ(textWidth("\xa8"), textWidth("?"));
        const int cx = question.left() + question.right(), cy = question.top() + question.bottom();
        int matched = 0;
        for (auto [x, y] : turned.lit) {
            bool near = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    near = near || question.lit.count({cx - x + dx, cy - y + dy});
            matched += near;
        }
        EXPECT_GE(matched * 100, int(turned.lit.size()) * 95);
        EXPECT_NEAR(turned.top(), question.top(), 1);
        EXPECT_NEAR(turned.bottom(), question.bottom(), 1);
    }
}

TEST_F(TextScreen, CodesWithoutAGlyphDrawNothingAndTakeNoRoom) {
    useStyle(smallFont, 4);
    EXPECT_EQ(textWidth("a\x01\x80"
                        "b"),
              textWidth("ab"));
    EXPECT_EQ(drawn(10, 10, "\x01\x80\xff").lit.size(), 0u);
}

TEST_F(TextScreen, VerticalTextIsTurnedAQuarterAndRisesFromItsCorner) {
    useStyle(smallFont, 4);
    const Pixels flat = drawn(200, 50, "MATH");
    setTextStyle(smallFont, vertDir, 4);
    const Pixels up = drawn(200, 50, "MATH");
    EXPECT_EQ(up.lit.size(), flat.lit.size());
    EXPECT_EQ(up.right() - up.left(), flat.bottom() - flat.top());
    EXPECT_EQ(up.bottom() - up.top(), flat.right() - flat.left());
    EXPECT_GE(up.top(), 50);
    moveTo(200, 150);
    outText("MATH");
    EXPECT_EQ(getY(), 150 - textWidth("MATH"));
    EXPECT_EQ(getX(), 200);
}

TEST_F(TextScreen, ResetBringsBackTheDefaultStyleButKeepsTheFonts) {
    useStyle(triplexFont, 0, 5, 8, 3, 8);
    graph::detail::resetText();
    auto s = getTextSettings();
    EXPECT_EQ(s.font, defaultFont);
    EXPECT_EQ(s.charSize, 1);
    setTextStyle(triplexFont, horizDir, 0);
    EXPECT_EQ(graphResult(), grOk);
    EXPECT_EQ(getTextSettings().font, triplexFont);
    const int natural = textWidth("MATH");
    setTextStyle(triplexFont, horizDir, 4);
    EXPECT_EQ(textWidth("MATH"), natural);  // the user size went back to 1:1
}

// Below a font's smallest height (down to half of it) its glyphs keep that height and stand
// on the baseline of the size asked for; above it, and below the half, they scale. The
// glyph here: a stem from y = 10 to the baseline at 20, and a mark at 22, below it.
TEST(SmallestHeight, GlyphsKeepItStandingOnTheirBaseline) {
    // The rows of the ends of both strokes, for text at y = 100.
    auto rowsAt = [](int smallest, detail::CharScale scale) {
        fontbuild::CellFont cells{{1, 1}, {1, 1}, 30, 20, smallest, {}};
        cells.glyphs.resize(graph::fontformat::glyphCount);
        cells.glyphs['I'] = fontbuild::CellGlyph{4, {{{0, 10}, {0, 20}}, {{0, 22}, {1, 22}}}};
        const auto font = detail::StrokeFont::parse(fontbuild::strokedFontData(cells));
        detail::ScaledFonts sizes;
        const auto& scaled = detail::scaleFont(sizes, *font, scale);
        std::vector<int> ys;
        for (const auto v : font->strokes('I'))
            if (v.x != graph::fontformat::penUp)
                ys.push_back(100 + int(scaled.y[std::size_t(v.y + 128)]));
        return ys;
    };
    struct Case {
        int smallest;  // sixteenths
        detail::CharScale scale;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {16, {1, 1, 1, 2}, {100, 110, 112, 112}},  // half height: baseline 10, full height
        {16, {1, 1, 3, 4}, {105, 115, 117, 117}},  // 3/4: on the baseline at 15
        {16, {1, 1, 1, 4}, {103, 105, 106, 106}},  // below the half: in proportion
        {16, {1, 1, 1, 1}, {110, 120, 122, 122}},  // at the smallest height: as designed
        {16, {1, 1, 2, 1}, {120, 140, 144, 144}},
        {24, {1, 1, 1, 1}, {105, 120, 123, 123}},  // 3/2 of it, on the baseline at 20
        {0, {1, 1, 1, 2}, {105, 110, 111, 111}},   // no smallest height: in proportion
        {16, {1, 1, 0, 1}, {100, 100, 100, 100}},  // no height at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.smallest << " " << c.scale.multY << "/" << c.scale.divY);
        EXPECT_EQ(rowsAt(c.smallest, c.scale), c.rows);
    }
}

// A font of two designs draws and measures its small sizes, up to the limit, in the small
// design and the others in the large one; a pair whose parts do not hold together is refused.
TEST_F(TextScreen, AFontOfTwoDesignsDrawsEachSizeInItsDesign) {
    auto design = [](int advance) {
        fontbuild::CellFont cells{{1, 1}, {1, 1}, 20, 10, 0, {}};
        cells.glyphs.resize(graph::fontformat::glyphCount);
        cells.glyphs['I'] = fontbuild::CellGlyph{advance, {{{0, 0}, {0, 10}}}};
        return fontbuild::strokedFontData(cells);
    };
    const auto small = design(6), large = design(10);
    auto image = [](const std::vector<std::uint8_t>& data) {
        return fontbuild::fontImage(triplexFont, data);
    };
    ASSERT_EQ(registerBgiFont(image(fontbuild::pairedFontData(8, small, large))), triplexFont);
    struct Case {
        int multY, divY, width;
    };
    // Width multiplier 2: the advance doubled.
    for (const Case c : {Case{1, 2, 12}, Case{3, 8, 12}, Case{9, 16, 20}, Case{1, 1, 20}}) {
        SCOPED_TRACE(testing::Message() << c.multY << "/" << c.divY);
        useStyle(triplexFont, 0, 2, 1, c.multY, c.divY);
        EXPECT_EQ(textWidth("I"), c.width);
        EXPECT_EQ(drawn(100, 100, "II").columns(), (std::set<int>{100, 100 + c.width}));
    }

    auto shortPair = fontbuild::pairedFontData(8, small, large);
    shortPair[2] = 0xFF, shortPair[3] = 0xFF;  // the first part's length past the end
    const auto nested =
        fontbuild::pairedFontData(8, small, fontbuild::pairedFontData(8, small, large));
    auto badPart = fontbuild::pairedFontData(8, small, large);
    badPart[graph::fontformat::pairHeaderSize] = 99;  // the first part's version
    for (const auto& bad : {shortPair, nested, badPart}) {
        EXPECT_EQ(registerBgiFont(image(bad)), grInvalidFont);
        graphResult();
    }
}

}  // namespace
