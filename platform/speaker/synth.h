#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/host/host.h"

// Square-wave synthesis of a tone timeline, shared by the audio output and the sound file.
namespace speaker {

struct Tone {
    platform::Millis at = 0;  // program time
    int hz = 0;               // 0: silence
};

inline constexpr int sampleRate = platform::SoundStream::sampleRate;
constexpr std::int64_t sampleAt(platform::Millis t) { return platform::SoundStream::sampleAt(t); }

// Where a stream of samples stands: the next sample, the tone in force, and the oscillator,
// envelope and filter carried from one block to the next. The oscillator, envelope and filter
// work in integers, so that every architecture (x87's excess precision, fused multiply-add)
// renders the same samples, whatever the blocks.
struct Voice {
    std::int64_t position = 0;  // the next sample to render
    std::size_t nextTone = 0;   // the first tone of the timeline not yet in force
    int hz = 0;                 // the tone in force; 0 silent
    int playingHz = 0;          // what the oscillator plays; keeps the last tone while it fades
    std::uint32_t phase = 0;    // a whole period is 2^32; runs on across tone changes
    int gain = 0;               // envelope, in steps of its ramp: no step at start and stop
    std::int64_t filtered = 0;  // output low-pass state, in units of 2^-20
};

// Renders samples [voice.position, voice.position + out.size()) of `tones` (in time order)
// and advances `voice`. Samples are in -1..1, multiples of 2^-20 (exact in a float). A tone
// stamped before voice.position (late) takes effect at once.
void render(std::span<const Tone> tones, Voice& voice, std::span<float> out);

// Builds the wave tables now, a few milliseconds of work that the first render would do
// otherwise (on the audio thread, where it would make the first buffer late).
void prepareSynthesis();

// Moves `voice` to `sample` without rendering what lies between (the device was paused):
// the tones up to it come into force and the sound fades in from there, without a click.
void seek(std::span<const Tone> tones, Voice& voice, std::int64_t sample);

}  // namespace speaker
