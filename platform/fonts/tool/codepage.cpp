#include "platform/fonts/tool/codepage.h"

#include "platform/host/host.h"

namespace fontbuild {

// The host's table: the font's pictures and the text a host shows come from the same one.
std::array<char32_t, 256> codePage437() {
    std::array<char32_t, 256> table{};
    for (int code = 0; code < 256; ++code)
        table[code] = platform::cp437::toUnicode(std::uint8_t(code));
    return table;
}

}  // namespace fontbuild
