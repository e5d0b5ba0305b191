#include "platform/host/tty/terminal_charset.h"

#include <langinfo.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/host/host.h"

namespace platform::terminal {
namespace {

// An ASCII look-alike for every code page 437 byte that is no ASCII character itself: the
// control codes' symbols, the house, the upper half.
constexpr std::string_view controlLookAlikes = " oo****oooooodd*><|!PS_|^v><L-^v";
constexpr char houseLookAlike = '^';
constexpr std::string_view upperLookAlikes =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "::#|+++++++++|++"
    "++++-+++++++++=+"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";
static_assert(controlLookAlikes.size() == 32 && upperLookAlikes.size() == 128);

// The line-drawing set's letter for B0h..DFh: shades as its checkerboard, every line (double
// and mixed ones too) as the single line of its shape, blocks as its block.
constexpr std::string_view drawingLetters =
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000";
static_assert(drawingLetters.size() == 48);
// The set's symbols elsewhere in the code page.
constexpr std::array<std::pair<std::uint8_t, char>, 14> drawingSymbols = {{
    {0x04, '`'},  // diamond
    {0x07, '~'},  // bullet
    {0x18, '-'},  // arrows: up, down, right, left
    {0x19, '.'},
    {0x1A, '+'},
    {0x1B, ','},
    {0x9C, '}'},  // pound
    {0xE3, '{'},  // pi
    {0xF1, 'g'},  // plus-minus
    {0xF2, 'z'},  // greater-equal, less-equal
    {0xF3, 'y'},
    {0xF8, 'f'},  // degree
    {0xF9, '~'},  // the small bullets
    {0xFA, '~'},
}};

char lookAlike(std::uint8_t b) {
    if (b < 0x20) return controlLookAlikes[b];
    if (b < 0x7F) return char(b);
    if (b == 0x7F) return houseLookAlike;
    return upperLookAlikes[b - 0x80];
}

char drawingLetter(std::uint8_t b) {
    if (b >= 0xB0 && b <= 0xDF) return drawingLetters[b - 0xB0];
    for (const auto& [code, letter] : drawingSymbols)
        if (code == b) return letter;
    return 0;
}

// The locale's bytes for `c`; empty where it has none.
std::string encoded(char32_t c) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(bytes, wchar_t(c), &state);
    return n == std::size_t(-1) ? std::string() : std::string(bytes, n);
}

}  // namespace

std::array<Glyph, 256> Charset::utf8Glyphs() {
    std::array<Glyph, 256> g;
    for (int b = 0; b < 256; ++b) g[b] = {cp437::toUnicode(std::uint8_t(b)), 0, lookAlike(b)};
    return g;
}

Charset::Charset(const std::function<bool(char32_t)>& has,
                 const std::function<std::optional<char32_t>(std::uint8_t)>& typed)
    : utf8_(false) {
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyphs_[b];
        if (has(g.ch)) continue;
        g.lineDrawing = drawingLetter(std::uint8_t(b));
        if (!g.lineDrawing) g.ch = char32_t(g.ascii);
    }
    for (int b = 0x80; b < 0x100; ++b) {
        const std::optional<char32_t> c = typed(std::uint8_t(b));
        if (!c) continue;
        const std::uint8_t code = cp437::fromUnicode(*c);
        if (code != '?' && code >= 0x20) typed_[b - 0x80] = code;
    }
}

Charset Charset::ofLocale() {
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return {};
    return Charset([](char32_t c) { return !encoded(c).empty(); },
                   [](std::uint8_t b) -> std::optional<char32_t> {
                       const std::wint_t c = std::btowc(b);
                       if (c == WEOF) return std::nullopt;
                       return char32_t(c);
                   });
}

std::optional<SingleByteInput> Charset::input(bool metaSwitchedOff) const {
    if (utf8_) return std::nullopt;
    return SingleByteInput{typed_, !metaSwitchedOff};
}

std::string Charset::text(std::string_view cp437) const {
    if (utf8_) return cp437::toUtf8(cp437);
    std::string out;
    for (char c : cp437) {
        const Glyph& g = glyph(std::uint8_t(c));
        out += g.lineDrawing ? std::string(1, g.ascii) : encoded(g.ch);
    }
    return out;
}

bool environmentSaysUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string s(v);
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
    }
    return false;
}

}  // namespace platform::terminal
