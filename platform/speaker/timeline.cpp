#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/speaker/speaker.h"
#include "platform/speaker/speaker_testing.h"

namespace speaker {
namespace {

// The speaker's process-wide state. The program's thread appends tones and records them;
// the audio thread reads them under the lock.
struct SpeakerState {
    std::mutex lock;
    std::vector<Tone> tones;
    std::optional<Recording> recording;  // the sound file, made as the run goes
    Voice played;                        // where the host's audio device has come to in the tones
};

SpeakerState& state() {
    static SpeakerState s;
    return s;
}

void append(int hz) {
    const Tone tone{platform::host().clock().now(), hz > 0 ? hz : 0};
    SpeakerState& s = state();
    {
        std::lock_guard guard(s.lock);
        s.tones.push_back(tone);
    }
    // What came before this tone is final: to the file with it. Only this thread changes the
    // tones, so it reads them without the lock.
    if (s.recording) s.recording->renderUpTo(s.tones, sampleAt(tone.at));
}

}  // namespace

void sound(int hz) { append(hz); }
void noSound() { append(0); }

std::span<const Tone> timeline() { return state().tones; }

void start(std::optional<SoundFile> soundFile) {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    s.tones.clear();
    s.played = {};
    s.recording.reset();
    if (soundFile) s.recording.emplace(std::move(*soundFile));
}

bool finish(platform::Millis end, std::string& error) {
    SpeakerState& s = state();
    // Finished once, however many endings report in. Only the program's thread adds tones,
    // and it is the one finishing: no lock needed.
    if (!s.recording) return true;
    s.recording->renderUpTo(s.tones, sampleAt(end));
    const bool written = s.recording->finish(error);
    s.recording.reset();
    return written;
}

void reset() {
    SpeakerState& s = state();
    std::lock_guard guard(s.lock);
    s.tones.clear();
    s.played = {};
    s.recording.reset();
}

namespace {

// The tones as the host's audio device plays them. The audio thread renders while the
// program's thread appends: both go through the lock.
class Playback final : public platform::SoundStream {
public:
    std::size_t tones() const override {
        SpeakerState& s = state();
        std::lock_guard guard(s.lock);
        return s.tones.size();
    }
    bool sounding() const override {
        SpeakerState& s = state();
        std::lock_guard guard(s.lock);
        return !s.tones.empty() && s.tones.back().hz > 0;
    }
    void prepare() override { prepareSynthesis(); }

    std::int64_t position() const override {
        SpeakerState& s = state();
        std::lock_guard guard(s.lock);
        return s.played.position;
    }
    void render(std::span<float> out) override {
        SpeakerState& s = state();
        std::lock_guard guard(s.lock);
        speaker::render(s.tones, s.played, out);
    }
    void seek(std::int64_t sample) override {
        SpeakerState& s = state();
        std::lock_guard guard(s.lock);
        speaker::seek(s.tones, s.played, sample);
    }
    std::optional<std::int64_t> nextSound() const override {
        SpeakerState& s = state();
        std::lock_guard guard(s.lock);
        for (std::size_t i = s.played.nextTone; i < s.tones.size(); ++i)
            if (s.tones[i].hz > 0) return sampleAt(s.tones[i].at);
        return std::nullopt;
    }
    bool drained() const override {
        SpeakerState& s = state();
        std::lock_guard guard(s.lock);
        const Voice& v = s.played;
        return v.nextTone >= s.tones.size() && v.hz == 0 && v.gain == 0 && v.filtered == 0;
    }
};

}  // namespace

platform::SoundStream& playback() {
    static Playback p;
    return p;
}

}  // namespace speaker
