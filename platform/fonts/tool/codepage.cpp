#include "platform/fonts/tool/codepage.h"

#include <iconv.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace fontbuild {

namespace {

// iconv gives the control codes as controls; the screen shows these symbols for them.
constexpr std::u32string_view controlSymbols =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t houseSymbol = U'⌂';  // code 127

}  // namespace

std::array<char32_t, 256> codePage437() {
    struct Closer {
        void operator()(iconv_t cd) const { iconv_close(cd); }
    };
    iconv_t raw = iconv_open("UTF-32LE", "CP437");
    if (raw == iconv_t(-1)) throw std::runtime_error("iconv has no CP437");
    std::unique_ptr<void, Closer> cd(raw);

    std::array<char32_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        if (code < 32) {
            table[code] = controlSymbols[code];
            continue;
        }
        if (code == 127) {
            table[code] = houseSymbol;
            continue;
        }
        char in = char(code);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        if (iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
            throw std::runtime_error("iconv cannot convert a CP437 code");
        table[code] = char32_t(out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24);
    }
    return table;
}

}  // namespace fontbuild
