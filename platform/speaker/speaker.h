#pragma once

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

// Everything played so far, in order.
std::span<const Tone> timeline();

// Program start and end: the sound file of the settings receives the whole timeline.
void start();
void finish(platform::Millis end);

void reset();                 // empty timeline (tests)

}  // namespace speaker
