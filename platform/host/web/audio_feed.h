#pragma once

#include <array>
#include <cstdint>

#include "platform/host/host.h"

// Private to the web host: the speaker's timeline rendered for the page's audio worklet.
namespace platform::web {

// Renders the timeline up to a program time and hands the samples to the page, whose worklet
// plays them a fixed latency behind their program time. Stamps are exact in program time, so
// rendering up to any time the timeline is known to is sample-exact however late the page
// wakes.
class AudioFeed {
public:
    // Silence this long ends a stream; a shorter one is rendered, so that the next sound
    // keeps its distance from the last one to the sample.
    static constexpr Millis idleAfterMs = 250;

    explicit AudioFeed(SoundStream& stream) : stream_(stream) {}

    // Renders up to program time `upTo` once at least `atLeast` ms of it are pending (0: all
    // of it now); `real` is the real time, which samples ahead of it are played after.
    void service(Millis upTo, Millis real, Millis atLeast = 0);
    // True while a stream is going: the host wakes to render it even in a key wait.
    bool streaming() const { return streaming_; }
    // True when the timeline has a sound that starts before program time t.
    bool soundBefore(Millis t) const;

private:
    static constexpr std::size_t blockSamples = 4800;  // 100 ms a message at most

    SoundStream& stream_;
    std::array<float, blockSamples> block_{};
    bool streaming_ = false;
    std::int64_t quietFrom_ = -1;  // the sample from which the stream has been silent
};

}  // namespace platform::web
