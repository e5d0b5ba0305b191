/*
 * Turns the sound timeline into sample blocks for the page, one stream at a time. A stream starts
 * at the next sound due, runs on through short silences and ends after a long one; between streams
 * nothing is rendered.
 */
#include "platform/host/web/audio_feed.h"

#include <algorithm>

#include "platform/host/web/page_bridge.h"

namespace platform::web {
void AudioFeed::service(Millis upTo, Millis real, Millis atLeast) {
    const std::int64_t due = SoundStream::sampleAt(upTo);
    // At 48 kHz, an atLeast of 40 holds a running stream back until 1920 samples are pending.
    if (streaming_ && due - stream_.position() < SoundStream::sampleAt(atLeast)) return;
    bool fresh = false;
    if (!streaming_) {
        const auto next = stream_.nextSound();
        if (!next || *next >= due) return;
        stream_.seek(*next);
        streaming_ = fresh = true;
        quietFrom_ = -1;
    }
    for (std::int64_t first = stream_.position(); first < due; first = stream_.position()) {
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(std::int64_t(blockSamples), due - first));
        stream_.render(std::span(block_.data(), count));
        // A block starting at sample 4800 (100 ms) with real at 60 is 40 ms ahead.
        const double aheadMs = double(first) * 1000 / SoundStream::sampleRate - double(real);
        lumenta_page_samples(block_.data(), int(count), double(first), fresh, aheadMs);
        fresh = false;
    }
    if (!stream_.drained()) {
        quietFrom_ = -1;
        return;
    }
    const std::int64_t at = stream_.position();
    if (quietFrom_ < 0) quietFrom_ = at;
    if (at - quietFrom_ >= SoundStream::sampleAt(idleAfterMs)) {
        streaming_ = false;
        lumenta_page_audio_idle();
    }
}

bool AudioFeed::soundBefore(Millis t) const {
    const auto next = stream_.nextSound();
    return next && *next < SoundStream::sampleAt(t);
}

}  // namespace platform::web
