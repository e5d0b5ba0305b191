#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/speaker/synth.h"

namespace speaker {

// The most samples a WAV file holds: the whole file, header included, stays within what its
// 32-bit sizes count.
inline constexpr std::int64_t maxWavSamples = (0xFFFFFFFFll - 44) / 2;

// Writes samples [0, sampleCount) of `tones` as a 16-bit mono PCM WAV file at 48 kHz, as a
// new file in the name's place. On failure returns false and sets `error`; a timeline longer
// than `limit` samples is written up to it and fails too. The file is complete (header sizes
// matching the data written) on every return.
bool writeWav(const std::filesystem::path& path, std::span<const Tone> tones,
              std::int64_t sampleCount, std::string& error, std::int64_t limit = maxWavSamples);

}  // namespace speaker
