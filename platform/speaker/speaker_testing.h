#pragma once

// The speaker's inside, for its tests: the synthesis of a tone timeline and the WAV writer.

#include "platform/speaker/speaker.h"
#include "platform/speaker/synth.h"
#include "platform/speaker/wav.h"
