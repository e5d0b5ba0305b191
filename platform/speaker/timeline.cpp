#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/speaker/speaker.h"
#include "platform/speaker/synth.h"
#include "platform/speaker/wav.h"

namespace speaker {
namespace {

// The speaker's process-wide state. The program's thread appends tones; the audio thread
// reads them under the lock.
struct SpeakerState {
    std::mutex lock;
    std::vector<Tone> tones;
    std::optional<std::filesystem::path> soundFile;
};

SpeakerState& state() {
    static SpeakerState s;
    return s;
}

void append(int hz) {
    const Tone tone{platform::host().clock().now(), hz > 0 ? hz : 0};
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    s.tones.push_back(tone);
}

}  // namespace

void sound(int hz) { append(hz); }
void noSound() { append(0); }

std::span<const Tone> timeline() { return state().tones; }

void start(std::optional<std::filesystem::path> soundFile) {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    s.tones.clear();
    s.soundFile = std::move(soundFile);
}

bool finish(platform::Millis end) {
    SpeakerState& s = state();
    std::optional<std::filesystem::path> path;
    {
        std::lock_guard guard(s.lock);
        path.swap(s.soundFile);  // written once, however many endings report in
    }
    if (!path) return true;
    std::string error;
    // Only the program's thread adds tones, and it is the one finishing: no lock needed.
    if (writeWav(*path, s.tones, sampleAt(end), error)) return true;
    std::fprintf(stderr, "LUMENTA_SOUND_FILE: cannot write %s\n", error.c_str());
    return false;
}

void reset() {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    s.tones.clear();
    s.soundFile.reset();
}

void renderPlayed(Voice& voice, std::span<float> out) {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    render(s.tones, voice, out);
}

void seekPlayed(Voice& voice, std::int64_t sample) {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    seek(s.tones, voice, sample);
}

std::optional<std::int64_t> nextSoundSample(const Voice& voice) {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    for (std::size_t i = voice.nextTone; i < s.tones.size(); ++i)
        if (s.tones[i].hz > 0) return sampleAt(s.tones[i].at);
    return std::nullopt;
}

bool drained(const Voice& voice) {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    return voice.nextTone >= s.tones.size() && voice.hz == 0 && voice.gain == 0 &&
           voice.filtered == 0;
}

}  // namespace speaker
