#include "platform/host/tty/terminal_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace {

using platform::PcKey;
using platform::terminal::Charset;
using platform::terminal::KeyDecoder;

// The encodings a terminal outside UTF-8 is in: Latin-1, and ASCII (the C locale).
Charset latin1() {
    return Charset([](char32_t c) { return c < 0x100; },
                   [](std::uint8_t b) { return std::optional<char32_t>(b); });
}
Charset ascii() {
    return Charset([](char32_t c) { return c < 0x80; },
                   [](std::uint8_t) { return std::optional<char32_t>(); });
}

struct Shown {
    std::uint8_t cp437;
    char32_t ch;       // the character written, when not drawn
    char lineDrawing;  // the line-drawing set's letter, or 0
};

void expectGlyphs(const Charset& set, const std::vector<Shown>& cases, const char* what) {
    for (const Shown& s : cases) {
        const auto& g = set.glyph(s.cp437);
        EXPECT_EQ(g.lineDrawing, s.lineDrawing) << what << " " << int(s.cp437);
        if (!s.lineDrawing) {
            EXPECT_EQ(g.ch, s.ch) << what << " " << int(s.cp437);
        }
    }
}

// What each encoding has goes as itself; lines (double as single), shades and blocks through
// the line-drawing set; anything else as an ASCII look-alike, never a character the
// encoding lacks.
TEST(TerminalCharset, EveryCharacterAsTheEncodingCanShowIt) {
    const std::vector<Shown> both = {
        {'A', U'A', 0},  {0xB0, 0, 'a'},  {0xB2, 0, 'a'},  {0xC4, 0, 'q'},  {0xB3, 0, 'x'},
        {0xDA, 0, 'l'},  {0xBF, 0, 'k'},  {0xC0, 0, 'm'},  {0xD9, 0, 'j'},  {0xC5, 0, 'n'},
        {0xC9, 0, 'l'},  {0xCD, 0, 'q'},  {0xBA, 0, 'x'},  {0xCE, 0, 'n'},  {0xD8, 0, 'n'},
        {0xB5, 0, 'u'},  {0xDB, 0, '0'},  {0xDF, 0, '0'},  {0x18, 0, '-'},  {0xF3, 0, 'y'},
        {0xE0, U'a', 0}, {0x01, U'o', 0}, {0x7F, U'^', 0}, {0xFE, U'#', 0},
    };
    expectGlyphs(latin1(), both, "Latin-1");
    expectGlyphs(ascii(), both, "ASCII");
    expectGlyphs(latin1(), {{0x82, U'é', 0}, {0xA4, U'ñ', 0}, {0xF8, U'°', 0}, {0x9C, U'£', 0}},
                 "Latin-1");
    expectGlyphs(ascii(), {{0x82, U'e', 0}, {0xA4, U'n', 0}, {0xF8, 0, 'f'}, {0x9C, 0, '}'}},
                 "ASCII");
    const Charset onlyAscii = ascii();
    for (int b = 0; b < 256; ++b) {
        const auto& g = onlyAscii.glyph(std::uint8_t(b));
        EXPECT_TRUE(g.lineDrawing || g.ch < 0x80) << b;
        EXPECT_LT(std::uint8_t(g.ascii), 0x80) << b;
    }
    // UTF-8 has every character.
    const Charset utf8;
    EXPECT_EQ(utf8.glyph(0xB0).ch, U'░');
    EXPECT_EQ(utf8.glyph(0xB0).lineDrawing, 0);
    EXPECT_FALSE(utf8.input(false));
}

std::vector<PcKey> typed(const Charset& set, bool metaSwitchedOff, std::string_view bytes) {
    KeyDecoder d(set.input(metaSwitchedOff));
    std::vector<PcKey> out;
    for (char c : bytes) d.feed(std::uint8_t(c), out);
    d.flush(out);
    return out;
}

// Outside UTF-8 a byte from 80h up is the encoding's character once the terminal sends Alt
// as Esc; where it could not be asked to, it is Alt. Esc-prefixed Alt works in both.
TEST(TerminalCharset, TypedBytesInTheEncoding) {
    const PcKey altQ{true, 16}, nTilde{false, 0xA4}, eAcute{false, 0x82};
    EXPECT_EQ(typed(latin1(), true, "\xF1\xE9\x1bq"), (std::vector<PcKey>{nTilde, eAcute, altQ}));
    EXPECT_EQ(typed(latin1(), false, "\xF1\x1bq"), (std::vector<PcKey>{altQ, altQ}));
    // A byte the encoding has no character for, or one code page 437 lacks, is no key.
    EXPECT_EQ(typed(ascii(), true, "\xF1q"), (std::vector<PcKey>{{false, 'q'}}));
    EXPECT_EQ(typed(latin1(), true, "\xA4q"), (std::vector<PcKey>{{false, 'q'}}));  // ¤
}

// The text left on the normal screen: no line-drawing set there, its look-alikes instead.
TEST(TerminalCharset, NormalScreenTextUsesLookAlikes) {
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
    EXPECT_EQ(ascii().text("\xDA\xC4\xBF \x82t\xE9"), "+-+ etO");
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
    EXPECT_EQ(Charset().text("\xDA\xC4\xBF \x82"), "┌─┐ é");
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace
