/*
 * Pins the code page 437 conversions in both directions, and from a byte string to UTF-8. A
 * hand-picked list fixes the exact characters, and a sweep over the other bytes then shows that
 * the two directions undo each other. Byte 0 and characters outside the code page have no such way
 * back and are checked on their own.
 */
#include "platform/host/host.h"

#include <gtest/gtest.h>

namespace {

namespace cp437 = platform::cp437;

struct Glyph {
    std::uint8_t byte;
    char32_t unicode;
};

TEST(Cp437, BoxAndShadeCharactersRoundTrip) {
    const Glyph glyphs[] = {
        {0xB0, U'░'},
        {0xB1, U'▒'},
        {0xB2, U'▓'},
        {0xDB, U'█'},
        {0xB3, U'│'},
        {0xC4, U'─'},
        {0xDA, U'┌'},
        {0xBF, U'┐'},
        {0xC0, U'└'},
        {0xD9, U'┘'},
        {0xC3, U'├'},
        {0xB4, U'┤'},
        {0xC5, U'┼'},
        {0xCD, U'═'},
        {0xBA, U'║'},
        {0xC9, U'╔'},
        {0xBC, U'╝'},
        {0x82, U'é'},
        {0xE1, U'ß'},
        {0xFE, U'■'},
        {0xFF, U'\u00A0'},
        // the PC shows pictures for control codes and 7Fh
        {0x01, U'☺'},
        {0x03, U'♥'},
        {0x10, U'►'},
        {0x1E, U'▲'},
        {0x7F, U'⌂'},
        {'A', U'A'},
        {' ', U' '},
    };
    for (const Glyph& g : glyphs) {
        EXPECT_EQ(cp437::toUnicode(g.byte), g.unicode) << int(g.byte);
        EXPECT_EQ(cp437::fromUnicode(g.unicode), g.byte) << int(g.byte);
    }
}

// Two bytes sharing a character would fail here, since the way back can give only one of them. The
// sweep starts at 1 because byte 0 shows as a space, and a space goes back to 0x20.
TEST(Cp437, EveryByteHasItsOwnCharacter) {
    for (int b = 1; b < 256; ++b) {
        EXPECT_EQ(cp437::fromUnicode(cp437::toUnicode(std::uint8_t(b))), b) << b;
        EXPECT_NE(cp437::toUnicode(std::uint8_t(b)), U'\uFFFD') << b;
    }
}

TEST(Cp437, ByteZeroShowsBlank) { EXPECT_EQ(cp437::toUnicode(0), U' '); }

TEST(Cp437, MissingCharactersBecomeQuestionMarks) {
    EXPECT_EQ(cp437::fromUnicode(U'€'), '?');
    EXPECT_EQ(cp437::fromUnicode(U'\U0001F600'), '?');
}

TEST(Cp437, Utf8OfAString) {
    EXPECT_EQ(cp437::toUtf8("\xDA\xC4\xBF \xB3\xB0"), "┌─┐ │░");
    // a cell shows a picture for every byte, line-end codes too
    EXPECT_EQ(cp437::toUtf8("\r\n"), "♪◙");
    EXPECT_EQ(cp437::toUtf8(""), "");
}

}  // namespace
