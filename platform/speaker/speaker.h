#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace platform {
class SoundStream;  // host.h: the machine's, not the programs'
}

// The PC speaker: a timeline of tones stamped in program time.
namespace speaker {

// The program's calls (its waits are the console's delay).
void sound(int hz);  // a square wave from now on, until the next tone or silence
void noSound();

// The machine's: at program start `soundFile` is named, to receive the whole timeline at the
// end; start() also empties the timeline. finish() returns false when the file could not be
// written, with the file and the reason in `error`; without a sound file it writes nothing.
void start(std::optional<std::filesystem::path> soundFile);
bool finish(platform::Millis end, std::string& error);

// The timeline as a host sounds it.
platform::SoundStream& playback();

}  // namespace speaker
