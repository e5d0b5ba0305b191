#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock/clock.h"
#include "platform/files/files.h"

namespace platform {
class SoundStream;  // host.h: the machine's, not the programs'
}

// The PC speaker: a timeline of tones stamped in program time.
namespace speaker {

// The program's calls (its waits are the console's delay).
void sound(int hz);  // a square wave from now on, until the next tone or silence
void noSound();

// Where the recording goes: the name beneath its folder, opened once when the machine's
// settings were checked, so that the file is made where they were checked; given only a path
// (a test's), the place it leads to at start. `path` is what messages call it.
struct SoundFile {
    SoundFile(std::filesystem::path shownAs) : path(std::move(shownAs)) {}  // a path alone is one
    SoundFile(std::filesystem::path shownAs, files::Place at)
        : path(std::move(shownAs)), place(std::move(at)) {}
    std::filesystem::path path;
    std::optional<files::Place> place;
};

// The machine's: at program start `soundFile` is named, to record the timeline into as the
// run goes (a temporary beside the name); start() also empties the timeline. finish() puts
// the file in the name's place, whole, and returns false when it could not be written, with
// the file and the reason in `error` (the name then keeps what it had); without a sound file
// it writes nothing.
void start(std::optional<SoundFile> soundFile);
bool finish(platform::Millis end, std::string& error);

// For a handler of the signals that end the program: the sound file as far as it reached
// the disk takes its name's place, with a header that counts exactly that. Async-signal-safe.
void placeRecordingAtSignal() noexcept;

// The timeline as a host sounds it.
platform::SoundStream& playback();

}  // namespace speaker
