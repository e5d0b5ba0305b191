#include "platform/host/window/audio_out.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/speaker/speaker.h"

namespace platform::window {
namespace {

constexpr int bufferSamples = 512;  // about 11 ms a callback
// The stream follows the device's own clock; it is set back on the real clock only when
// the two have parted by this much (a stalled device, a suspended machine).
constexpr std::int64_t maxDrift = speaker::sampleAt(25);

}  // namespace

AudioOut::AudioOut(const RealClock& clock) : clock_(clock) {}

AudioOut::~AudioOut() {
    release();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
}

bool AudioOut::open() {
    if (device_) return true;
    if (unavailable_) return false;
    if (!subsystem_) {
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) == 0;
        if (!subsystem_) {
            unavailable_ = true;
            return false;
        }
        drainedEvent_ = SDL_RegisterEvents(1);
    }
    SDL_AudioSpec want{};
    want.freq = speaker::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = bufferSamples;
    want.callback = &AudioOut::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate, format and channels are ours: SDL converts for the card.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_) {
        unavailable_ = true;
        return false;
    }
    paused_ = true;
    return true;
}

void AudioOut::prepare() { open(); }

void AudioOut::release() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    paused_ = true;
}

void AudioOut::resume() {
    if (!open()) return;
    SDL_LockAudioDevice(device_);
    resync_ = true;  // the stream picks up at the real clock's point
    drained_ = false;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
}

void AudioOut::service() {
    const auto tones = speaker::timeline();
    const bool newTones = tones.size() != tonesSeen_;
    tonesSeen_ = tones.size();
    if (newTones) {
        if (paused_ && !tones.empty() && tones.back().hz > 0) resume();
        return;
    }
    if (!running() || !drained_) return;
    // The flag may predate the last tone: ask the timeline itself, with the audio thread held.
    SDL_LockAudioDevice(device_);
    const bool silent = speaker::drained(voice_);
    if (!silent) drained_ = false;
    SDL_UnlockAudioDevice(device_);
    if (silent) {
        SDL_PauseAudioDevice(device_, 1);
        paused_ = true;
    }
}

void SDLCALL AudioOut::fill(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOut*>(self)->fill(reinterpret_cast<float*>(stream),
                                       static_cast<std::size_t>(bytes) / sizeof(float));
}

void AudioOut::fill(float* out, std::size_t count) {
    const std::int64_t due = speaker::sampleAt(clock_.realNow() - latencyMs);
    if (resync_ || std::llabs(voice_.position - due) > maxDrift) {
        speaker::seekPlayed(voice_, std::max<std::int64_t>(due, 0));
        resync_ = false;
    }
    speaker::renderPlayed(voice_, std::span(out, count));
    if (!drained_ && speaker::drained(voice_)) {
        drained_ = true;
        SDL_Event wake{};
        wake.type = drainedEvent_;
        SDL_PushEvent(&wake);
    }
}

}  // namespace platform::window
