#include "platform/host/host.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::cp437 {
namespace {

// The PC's video hardware shows a picture for every byte, the control codes included; iconv
// maps those to control characters, so they come from this short table instead.
constexpr std::array<char32_t, 32> controlGlyphs = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t houseGlyph = U'\u2302';  // 7Fh
constexpr char32_t missingGlyph = U'\uFFFD';

struct Tables {
    std::array<char32_t, 256> toUnicode{};
    std::array<std::pair<char32_t, std::uint8_t>, 256> fromUnicode{};  // sorted by code point
};

// The upper half through iconv; a system without the code page converter still shows the
// lower half and marks the rest as missing rather than failing.
void convertUpperHalf(std::array<char32_t, 256>& table) {
    for (int b = 0x80; b < 0x100; ++b) table[b] = missingGlyph;
    iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    if (cd == iconv_t(-1)) return;
    std::array<char, 128> in{};
    for (int i = 0; i < 128; ++i) in[i] = char(0x80 + i);
    std::array<unsigned char, 128 * 4> out{};
    char* inPtr = in.data();
    auto* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t inLeft = in.size(), outLeft = out.size();
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && inLeft == 0) {
        for (int i = 0; i < 128; ++i) {
            const unsigned char* p = &out[i * 4];
            table[0x80 + i] = char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16 |
                              char32_t(p[3]) << 24;
        }
    }
    iconv_close(cd);
}

Tables buildTables() {
    Tables t;
    for (int b = 0; b < 0x20; ++b) t.toUnicode[b] = controlGlyphs[b];
    for (int b = 0x20; b < 0x7F; ++b) t.toUnicode[b] = char32_t(b);
    t.toUnicode[0x7F] = houseGlyph;
    convertUpperHalf(t.toUnicode);

    for (int b = 0; b < 256; ++b) t.fromUnicode[b] = {t.toUnicode[b], std::uint8_t(b)};
    // Byte 0 shows as a blank too: the blank itself must map back to 20h, so 0 sorts last.
    t.fromUnicode[0].first = missingGlyph;
    std::stable_sort(t.fromUnicode.begin(), t.fromUnicode.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    return t;
}

const Tables& tables() {
    static const Tables t = buildTables();
    return t;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t toUnicode(std::uint8_t ch) { return tables().toUnicode[ch]; }

std::string toUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    for (char c : cp437) appendUtf8(out, toUnicode(std::uint8_t(c)));
    return out;
}

std::string toUtf8(std::uint8_t ch) {
    std::string out;
    appendUtf8(out, toUnicode(ch));
    return out;
}

std::uint8_t fromUnicode(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return std::uint8_t(cp);
    if (cp < 0x20) return std::uint8_t(cp);  // control codes are themselves on the PC too
    if (cp == missingGlyph) return '?';
    const auto& table = tables().fromUnicode;
    auto it = std::lower_bound(table.begin(), table.end(), cp,
                               [](const auto& entry, char32_t c) { return entry.first < c; });
    return it != table.end() && it->first == cp ? it->second : std::uint8_t('?');
}

}  // namespace platform::cp437
