#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/host/host.h"

// The PC speaker: a timeline of tones stamped in program time.
namespace speaker {

struct Tone {
    platform::Millis at = 0;  // program time
    int hz = 0;               // 0: silence
};

void sound(int hz);           // a square wave from now on, until the next tone or silence
void noSound();

// Everything played so far, in order. For the program's own thread: the span is invalidated
// by the next tone; the audio thread goes through playback().
std::span<const Tone> timeline();

// The timeline as a host sounds it.
platform::SoundStream& playback();

// Program start and end: `soundFile` receives the whole timeline at the end.
// start() also empties the timeline. finish() returns false when the file could not be
// written (the reason is on standard error); without a sound file it writes nothing.
void start(std::optional<std::filesystem::path> soundFile);
bool finish(platform::Millis end);

void reset();                 // empty timeline, no sound file (tests)

}  // namespace speaker
