#include "platform/speaker/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/speaker/wavetable.h"

namespace speaker {
namespace {

constexpr float level = 0.3f;        // headroom for the band-limited square's overshoot
constexpr int rampSamples = 24;      // 0.5 ms fade at start and stop: no click
constexpr double filterHz = 5000.0;  // the bare square is harsh in headphones
const float filterCoefficient =
    static_cast<float>(1 - std::exp(-2 * std::numbers::pi * filterHz / sampleRate));

// Brings the tones due by `sample` into force.
void applyDue(std::span<const Tone> tones, Voice& voice, std::int64_t sample) {
    while (voice.nextTone < tones.size() && sampleAt(tones[voice.nextTone].at) <= sample) {
        voice.hz = std::max(tones[voice.nextTone].hz, 0);
        if (voice.hz > 0) voice.playingHz = voice.hz;
        ++voice.nextTone;
    }
}

float lookUp(std::span<const float> table, double phase) {
    const double at = phase * detail::tableSize;
    const int i = static_cast<int>(at);
    const float frac = static_cast<float>(at - i);
    const float a = table[i];
    const float b = table[(i + 1) & (detail::tableSize - 1)];
    return a + (b - a) * frac;
}

}  // namespace

void render(std::span<const Tone> tones, Voice& voice, std::span<float> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        applyDue(tones, voice, voice.position);
        // Render up to the next tone change in one run.
        std::size_t run = out.size() - done;
        if (voice.nextTone < tones.size()) {
            const std::int64_t next = sampleAt(tones[voice.nextTone].at) - voice.position;
            run = std::min<std::size_t>(run, static_cast<std::size_t>(next));
        }
        const std::span<const float> table = detail::squareTable(voice.playingHz);
        const double step = static_cast<double>(voice.playingHz) / sampleRate;
        const float target = voice.hz > 0 ? 1.0f : 0.0f;
        for (std::size_t i = 0; i < run; ++i) {
            if (voice.gain < target)
                voice.gain = std::min(target, voice.gain + 1.0f / rampSamples);
            else if (voice.gain > target)
                voice.gain = std::max(target, voice.gain - 1.0f / rampSamples);
            float x = 0;
            if (voice.gain > 0 && !table.empty()) {
                // Advance first, so a new tone shows from its very first sample.
                voice.phase += step;
                voice.phase -= std::floor(voice.phase);
                x = lookUp(table, voice.phase) * voice.gain * level;
            }
            voice.filtered += filterCoefficient * (x - voice.filtered);
            // Let the fade-out reach true zero instead of trailing off into denormals.
            if (voice.gain == 0 && std::abs(voice.filtered) < 1e-6f) voice.filtered = 0;
            out[done + i] = voice.filtered;
        }
        done += run;
        voice.position += static_cast<std::int64_t>(run);
    }
}

void prepareSynthesis() { (void)detail::squareTable(1000); }

void seek(std::span<const Tone> tones, Voice& voice, std::int64_t sample) {
    applyDue(tones, voice, sample);
    voice.position = sample;
    voice.gain = 0;
    voice.filtered = 0;
}

}  // namespace speaker
