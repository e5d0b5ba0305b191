#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/clock/clock.h"

// The PC speaker: a timeline of tones stamped in program time.
namespace speaker {

struct Tone {
    platform::Millis at = 0;  // program time
    int hz = 0;               // 0: silence
};

void sound(int hz);           // a square wave from now on, until the next tone or silence
void noSound();

// Everything played so far, in order. For the program's own thread: the span is invalidated
// by the next tone; the audio thread goes through renderPlayed().
std::span<const Tone> timeline();

// Program start and end: `soundFile` receives the whole timeline at the end.
// start() also empties the timeline. finish() returns false when the file could not be
// written (the reason is on standard error); without a sound file it writes nothing.
void start(std::optional<std::filesystem::path> soundFile);
bool finish(platform::Millis end);

void reset();                 // empty timeline, no sound file (tests)

struct Voice;
// Renders the next out.size() samples of the timeline into `voice`'s stream. Safe to call
// on the audio thread while the program adds tones.
void renderPlayed(Voice& voice, std::span<float> out);
// Moves `voice` to `sample` of the timeline without rendering what lies between.
void seekPlayed(Voice& voice, std::int64_t sample);
// The sample at which the first tone that sounds (not a silence) and that `voice` has not
// reached yet begins; none when there is no such tone.
std::optional<std::int64_t> nextSoundSample(const Voice& voice);
// True when `voice` has played every tone so far and has fallen silent.
bool drained(const Voice& voice);

}  // namespace speaker
