#include "platform/host/window/audio_out.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <span>

#include "platform/host/window/quiet_alsa.h"

namespace platform::window {
namespace {

constexpr int bufferSamples = 480;  // 10 ms a callback
// The stream follows the device's own clock, so that every hold keeps its length; it is set
// back on the real clock only when it runs ahead into tones the program may not have stamped
// yet, or when a stall has left it far behind the picture.
constexpr std::int64_t maxAhead = SoundStream::sampleAt(AudioOut::latencyMs / 2);
constexpr std::int64_t maxBehind = SoundStream::sampleAt(250);

std::atomic<int> catchUps{0};

}  // namespace

int audioCatchUps() { return catchUps.load(); }

AudioOut::AudioOut(const RealClock& clock, SoundStream& stream) : clock_(clock), stream_(stream) {}

AudioOut::~AudioOut() {
    release();
    if (events_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool AudioOut::open() {
    if (device_) return true;
    if (unavailable_) return false;
    if (!events_) events_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // The audio subsystem runs only while the device is open: some of its drivers (ALSA's)
    // keep a thread that looks for new cards ten times a second for as long as it runs.
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent();
    stream_.prepare();
    SDL_AudioSpec want{};
    want.freq = SoundStream::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = bufferSamples;
    want.callback = &AudioOut::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate, format, channels and buffer are ours: SDL converts for the card. (Letting it
    // change the buffer size hands the callback more than its buffer holds, in SDL 2.26.)
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        silent();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    paused_ = true;
    return true;
}

bool AudioOut::silent() {
    // Once: whoever wonders why the show makes no sound reads why here.
    std::fprintf(stderr, "%s: no sound device (%s): going on without sound\n",
                 program_invocation_short_name, SDL_GetError());
    unavailable_ = true;
    return false;
}

void AudioOut::prepare() { open(); }

void AudioOut::release() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    const std::size_t tones = stream_.tones();
    if (tones != tonesSeen_) {
        tonesSeen_ = tones;
        quietSince_.reset();
        if (paused_ && stream_.sounding()) resume();
        return;
    }
    if (!running() || !drained_) return;
    const Millis now = clock_.realNow();
    if (!quietSince_) {
        // The flag may predate the last tone: ask the timeline itself, the audio thread held.
        SDL_LockAudioDevice(device_);
        const bool silent = stream_.drained();
        if (!silent) drained_ = false;
        SDL_UnlockAudioDevice(device_);
        if (!silent) return;
        quietSince_ = now;
    }
    // A short silence between two sounds keeps the stream going, so that the second keeps
    // its distance from the first to the sample.
    if (now - *quietSince_ >= pauseAfterMs) {
        SDL_PauseAudioDevice(device_, 1);
        paused_ = true;
        quietSince_.reset();
    }
}

void SDLCALL AudioOut::fill(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOut*>(self)->fill(reinterpret_cast<float*>(stream),
                                       static_cast<std::size_t>(bytes) / sizeof(float));
}

void AudioOut::fill(float* out, std::size_t count) {
    const std::int64_t due = SoundStream::sampleAt(clock_.realNow() - latencyMs);
    if (resync_) {
        // Starting up: at the real clock's point, or back at the tone that started the device
        // when opening it took longer than the latency, so that no tone loses its beginning.
        std::int64_t start = due;
        if (const auto next = stream_.nextSound(); next && *next < due && *next >= due - maxBehind)
            start = *next;
        stream_.seek(std::max<std::int64_t>(start, 0));
        resync_ = false;
    } else if (const std::int64_t at = stream_.position();
               at > due + maxAhead || at < due - maxBehind) {
        stream_.seek(std::max<std::int64_t>(due, 0));
        ++catchUps;
    }
    stream_.render(std::span(out, count));
    // No event pushed from here to wake the key wait (which looks by itself while the device
    // runs): SDL sends such a wake-up to a window, over a connection of its own, which can
    // reach the server after the window has gone and end the program with an X error.
    if (!drained_ && stream_.drained()) drained_ = true;
}

}  // namespace platform::window
