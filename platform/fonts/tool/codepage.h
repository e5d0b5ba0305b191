#pragma once

// Code page 437 as the PC's character generator shows it: the graphic symbols of the
// control codes included.

#include <array>

namespace fontbuild {

// Unicode for each of the 256 codes; code 0 is a blank.
std::array<char32_t, 256> codePage437();

}  // namespace fontbuild
