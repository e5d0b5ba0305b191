#pragma once

// The window host's inside, for its tests and benchmarks: the display, the key mapping, the
// text page as the window draws it, the sound library kept quiet, the audio device's catch-ups.

#include "platform/host/window/audio_out.h"
#include "platform/host/window/display.h"
#include "platform/host/window/key_map.h"
#include "platform/host/window/quiet_alsa.h"
#include "platform/host/window/text_picture.h"
#include "platform/host/window/window_host.h"
