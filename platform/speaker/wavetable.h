#pragma once

#include <span>

// Private to the speaker: one period of a square wave, band-limited to what a tone of a
// given frequency may carry below the audible limit at 48 kHz.
namespace speaker::detail {

inline constexpr int tableSize = 4096;  // samples per period; holds harmonics up to 2047

// The period for a tone of `hz`: every odd harmonic at or below 20 kHz, or as many as the
// nearest smaller stored level has. Empty for tones that have no harmonic that low.
std::span<const float> squareTable(int hz);

}  // namespace speaker::detail
