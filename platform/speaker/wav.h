#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/speaker/synth.h"

namespace speaker {

// Writes samples [0, sampleCount) of `tones` as a 16-bit mono PCM WAV file at 48 kHz.
// On failure returns false and sets `error`. The file is complete (header sizes matching
// the data written) on every return.
bool writeWav(const std::filesystem::path& path, std::span<const Tone> tones,
              std::int64_t sampleCount, std::string& error);

// The largest sample count a WAV header can describe; longer timelines are cut there.
inline constexpr std::int64_t maxWavSamples = (0xFFFFFFFFll - 36) / 2;

}  // namespace speaker
