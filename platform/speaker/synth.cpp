#include "platform/speaker/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/speaker/wavetable.h"

namespace speaker {
namespace {

using detail::sampleBits;
using detail::tableBits;

constexpr int levelTenths = 3;   // 0.3: headroom for the band-limited square's overshoot
constexpr int rampSamples = 24;  // 0.5 ms fade at start and stop: no click
constexpr int phaseBits = 32;
constexpr int fractionBits = 16;  // of the phase between two table entries
constexpr int filterBits = 16;
constexpr double filterHz = 5000.0;  // the bare square is harsh in headphones
// 1 - e^(-2 pi fc / fs) in units of 2^-16, 31476.77 before rounding: far enough from a half
// that no libm rounds it otherwise.
const std::int64_t filterCoefficient = std::llround(
    std::ldexp(1 - std::exp(-2 * std::numbers::pi * filterHz / sampleRate), filterBits));
// Below this the fade-out is inaudible (under a 16-bit sample's half step): it ends at zero.
constexpr std::int64_t quiet = 8;
const float unit = std::ldexp(1.0f, -sampleBits);

// Brings the tones due by `sample` into force.
void applyDue(std::span<const Tone> tones, Voice& voice, std::int64_t sample) {
    while (voice.nextTone < tones.size() && sampleAt(tones[voice.nextTone].at) <= sample) {
        voice.hz = std::max(tones[voice.nextTone].hz, 0);
        if (voice.hz > 0) voice.playingHz = voice.hz;
        ++voice.nextTone;
    }
}

// The table between its entries, by the phase's next bits.
std::int64_t lookUp(std::span<const std::int32_t> table, std::uint32_t phase) {
    const std::uint32_t i = phase >> (phaseBits - tableBits);
    const std::int64_t frac =
        (phase >> (phaseBits - tableBits - fractionBits)) & ((1 << fractionBits) - 1);
    const std::int64_t a = table[i];
    const std::int64_t b = table[(i + 1) & (detail::tableSize - 1)];
    return a + (((b - a) * frac) >> fractionBits);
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
        const std::span<const std::int32_t> table = detail::squareTable(voice.playingHz);
        // The period's share of a sample, of 2^32.
        const auto step = static_cast<std::uint32_t>(
            (std::uint64_t(std::max(voice.playingHz, 0)) << phaseBits) / sampleRate);
        const int target = voice.hz > 0 ? rampSamples : 0;
        for (std::size_t i = 0; i < run; ++i) {
            if (voice.gain < target)
                ++voice.gain;
            else if (voice.gain > target)
                --voice.gain;
            std::int64_t x = 0;
            if (voice.gain > 0 && !table.empty()) {
                // Advance first, so a new tone shows from its very first sample.
                voice.phase += step;
                x = lookUp(table, voice.phase) * voice.gain * levelTenths / (10 * rampSamples);
            }
            voice.filtered += (filterCoefficient * (x - voice.filtered)) >> filterBits;
            if (voice.gain == 0 && std::abs(voice.filtered) < quiet) voice.filtered = 0;
            // Exact: fewer than 24 bits, times a power of two.
            out[done + i] = static_cast<float>(voice.filtered) * unit;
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
