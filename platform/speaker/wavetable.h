#pragma once

#include <cstdint>
#include <span>

// Private to the speaker: one period of a square wave, band-limited to what a tone of a
// given frequency may carry below the audible limit at 48 kHz.
namespace speaker::detail {

inline constexpr int tableBits = 12;
inline constexpr int tableSize = 1 << tableBits;  // samples per period; harmonics up to 2047
inline constexpr int sampleBits = 20;             // the table's values are in units of 2^-20

// The period for a tone of `hz`: every odd harmonic at or below 20 kHz, or as many as the
// nearest smaller stored level has. Empty for tones that have no harmonic that low.
std::span<const std::int32_t> squareTable(int hz);

}  // namespace speaker::detail
