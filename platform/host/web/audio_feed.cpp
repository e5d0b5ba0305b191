#include "platform/host/web/audio_feed.h"

#include <algorithm>

#include "platform/host/web/page_bridge.h"
#include "platform/speaker/speaker.h"

namespace platform::web {
void AudioFeed::service(Millis now) {
    const std::int64_t due = speaker::sampleAt(now);
    bool fresh = false;
    if (!streaming_) {
        const auto next = speaker::nextSoundSample(voice_);
        if (!next || *next >= due) return;
        speaker::seekPlayed(voice_, *next);
        streaming_ = fresh = true;
        quietFrom_ = -1;
    }
    while (voice_.position < due) {
        const std::int64_t first = voice_.position;
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(std::int64_t(blockSamples), due - first));
        speaker::renderPlayed(voice_, std::span(block_.data(), count));
        lumenta_page_samples(block_.data(), int(count), double(first), fresh);
        fresh = false;
    }
    if (!speaker::drained(voice_)) {
        quietFrom_ = -1;
        return;
    }
    if (quietFrom_ < 0) quietFrom_ = voice_.position;
    if (voice_.position - quietFrom_ >= speaker::sampleAt(idleAfterMs)) {
        streaming_ = false;
        lumenta_page_audio_idle();
    }
}

}  // namespace platform::web
