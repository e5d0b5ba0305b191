#pragma once

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <optional>

#include "platform/host/host.h"

// Private to the window host: the speaker's timeline played on the sound card.
namespace platform::window {

// The audio device renders the timeline a fixed latency behind the real clock, so that a tone
// plays exactly as long as it was stamped. The device runs only while there is something to
// play; without a device the show is silent and goes on.
// How often, since the process started, a stream was set back on the real clock in the middle
// of playing: each such catch-up drops or repeats a little sound, which happens only when the
// device did not keep pace (a starved machine). For tests of the timing.
int audioCatchUps();

class AudioOut {
public:
    // The render point lags the real clock by this much: the program stamps a tone before the
    // device needs it, even when a drawing holds it up a little.
    static constexpr Millis latencyMs = 40;
    // The device pauses once the speaker has been silent this long.
    static constexpr Millis pauseAfterMs = 250;

    AudioOut(const RealClock& clock, SoundStream& stream);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Called at every wait of the program: starts the device for new tones, pauses it once
    // the speaker has fallen silent and everything played.
    void service();
    // Opens the device ahead of the next tone (paused), so that opening it never delays one.
    void prepare();
    // Closes the device and stops the audio subsystem when nothing is left to play: a paused
    // device still wakes its thread many times a second, and a driver may keep a thread of
    // its own, which a long key wait should not pay for.
    void release();

    bool running() const { return device_ != 0 && !paused_; }
    // Set on the audio thread when it has played everything so far.
    bool drained() const { return drained_.load(); }

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void fill(float* out, std::size_t count);
    bool open();
    // No device: says so on standard error, and never asks again. False.
    bool silent();
    void resume();

    const RealClock& clock_;
    SoundStream& stream_;
    bool events_ = false;       // the event subsystem, kept to the end
    bool unavailable_ = false;  // no device: not asked again
    SDL_AudioDeviceID device_ = 0;
    bool paused_ = true;
    std::size_t tonesSeen_ = 0;
    std::optional<Millis> quietSince_;  // when the stream was last found played out

    // Touched by the audio thread, or by this one with the device locked.
    bool resync_ = true;
    std::atomic<bool> drained_{true};
};

}  // namespace platform::window
