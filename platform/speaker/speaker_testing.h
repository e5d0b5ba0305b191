#pragma once

// The speaker's inside, for tests: the timeline itself, the synthesis of a tone timeline and
// the WAV writer.

#include <span>

#include "platform/speaker/speaker.h"
#include "platform/speaker/synth.h"
#include "platform/speaker/wav.h"

namespace speaker {

// Everything played so far, in order. For the program's own thread: the span is invalidated
// by the next tone.
std::span<const Tone> timeline();

void reset();  // an empty timeline, no sound file

}  // namespace speaker
