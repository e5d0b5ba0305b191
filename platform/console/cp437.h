#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Code page 437, the PC's character set, to and from Unicode (tables built through iconv).
namespace platform::cp437 {

char32_t toUnicode(std::uint8_t ch);
std::string toUtf8(std::string_view cp437);
// The code page 437 byte for a Unicode character, or '?' where it has none.
std::uint8_t fromUnicode(char32_t cp);

}  // namespace platform::cp437
