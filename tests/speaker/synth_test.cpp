#include "platform/speaker/speaker_testing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace speaker {
namespace {

std::vector<float> renderAll(std::span<const Tone> tones, std::int64_t count) {
    std::vector<float> out(static_cast<std::size_t>(count));
    Voice voice;
    render(tones, voice, out);
    return out;
}

std::int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return static_cast<std::int64_t>(i);
    return -1;
}

// Amplitude of the component at `hz` over a Hann-windowed stretch (Goertzel).
double amplitudeAt(std::span<const float> x, double hz) {
    const double w = 2 * std::numbers::pi * hz / sampleRate;
    double re = 0, im = 0, windowSum = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (x.size() - 1));
        re += hann * x[n] * std::cos(w * n);
        im -= hann * x[n] * std::sin(w * n);
        windowSum += hann;
    }
    return 2 * std::hypot(re, im) / windowSum;
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

// A chain of holds: each tone change lands on the exact sample of its stamp, whichever the
// hold length (2 ms is 96 samples, 5 ms is 240).
TEST(SpeakerSynth, EveryHoldChangesOnItsExactSample) {
    for (const int holdMs : {2, 5}) {
        std::vector<Tone> chain;
        for (int k = 0; k < 8; ++k) chain.push_back({k * holdMs, 1300 + 100 * (k % 4)});
        chain.push_back({8 * holdMs, 0});
        const std::int64_t total = sampleAt(9 * holdMs);
        const auto full = renderAll(chain, total);
        for (std::size_t k = 1; k < chain.size(); ++k) {
            // The same chain without tone k and after: it sounds the same up to tone k's sample.
            const auto cut = renderAll(std::span(chain).first(k), total);
            EXPECT_EQ(firstDifference(full, cut),
                      static_cast<std::int64_t>(k) * holdMs * sampleRate / 1000)
                << holdMs << " ms hold, tone " << k;
        }
    }
    EXPECT_EQ(sampleAt(2), 96);
    EXPECT_EQ(sampleAt(5), 240);
}

TEST(SpeakerSynth, BlocksOfAnySizeRenderTheSameStream) {
    const std::vector<Tone> tones = {{0, 14},  {2, 74}, {4, 124},   {6, 154}, {30, 1750},
                                     {35, 60}, {41, 0}, {50, 2000}, {60, 0}};
    const std::int64_t total = sampleAt(70);
    const auto whole = renderAll(tones, total);
    for (const std::size_t block : {1u, 7u, 96u, 480u, 512u}) {
        std::vector<float> pieces;
        Voice voice;
        std::vector<float> buffer(block);
        while (static_cast<std::int64_t>(pieces.size()) < total) {
            render(tones, voice, buffer);
            pieces.insert(pieces.end(), buffer.begin(), buffer.end());
        }
        pieces.resize(whole.size());
        EXPECT_EQ(firstDifference(whole, pieces), -1) << "blocks of " << block;
    }
}

TEST(SpeakerSynth, RepeatedToneKeepsItsPhase) {
    const std::vector<Tone> once = {{0, 1000}, {40, 0}};
    const std::vector<Tone> repeated = {{0, 1000}, {5, 1000}, {10, 1000}, {12, 1000}, {40, 0}};
    EXPECT_EQ(firstDifference(renderAll(once, 2400), renderAll(repeated, 2400)), -1);
}

TEST(SpeakerSynth, SamplesStayFiniteAndInRangeForAnyFrequency) {
    std::vector<Tone> tones;
    const int frequencies[] = {1,     14,    60,    154,   1354, 1750, 2000,
                               19999, 20000, 20001, 30000, -5,   0,    440};
    for (int i = 0; const int hz : frequencies) tones.push_back({5 * i++, hz});
    for (const float x : renderAll(tones, sampleAt(5 * std::size(frequencies)))) {
        ASSERT_TRUE(std::isfinite(x));
        ASSERT_LE(std::abs(x), 1.0f);
    }
}

TEST(SpeakerSynth, SilentBeforeAndAfterWithoutClicks) {
    const std::vector<Tone> tones = {{10, 1750}, {20, 0}};
    const auto x = renderAll(tones, sampleAt(40));
    const std::int64_t on = sampleAt(10), off = sampleAt(20);
    for (std::int64_t n = 0; n < on; ++n) ASSERT_EQ(x[n], 0.0f) << n;
    // Fade in: the first samples are far below the tone's level, which is reached later.
    float peak = 0;
    for (std::int64_t n = on; n < off; ++n) peak = std::max(peak, std::abs(x[n]));
    EXPECT_GT(peak, 0.2f);
    for (std::int64_t n = on; n < on + 3; ++n) EXPECT_LT(std::abs(x[n]), peak / 8) << n;
    // Fades out within a millisecond of the stop, then exactly silent.
    for (std::int64_t n = off + sampleAt(1); n < sampleAt(40); ++n) ASSERT_EQ(x[n], 0.0f) << n;
    for (std::int64_t n = off; n < off + 3; ++n) EXPECT_GT(std::abs(x[n]), 0.0f);  // no hard cut
}

TEST(SpeakerSynth, SquareIsBandLimitedAndFiltered) {
    const int hz = 1750;
    const std::vector<Tone> tones = {{0, hz}};
    const auto x = renderAll(tones, sampleAt(600));
    const std::span<const float> steady = std::span(x).subspan(sampleAt(50), sampleAt(500));
    const double fundamental = amplitudeAt(steady, hz);
    EXPECT_GT(fundamental, 0.2);
    // The odd harmonics of a square, softened by the output filter.
    const double third = amplitudeAt(steady, 3 * hz) / fundamental;
    EXPECT_GT(third, 0.1);
    EXPECT_LT(third, 1.0 / 3);
    // What a naive square at 48 kHz folds back below Nyquist: harmonics 15..29 land at these.
    for (const double alias : {750.0, 2750.0, 4250.0, 7750.0, 11250.0, 14750.0, 18250.0, 21750.0})
        EXPECT_LT(decibels(amplitudeAt(steady, alias) / fundamental), -60) << alias << " Hz";
    // Nor anything in the band above the audible limit: the 13th harmonic is left out.
    EXPECT_LT(decibels(amplitudeAt(steady, 13 * hz) / fundamental), -60);
    // Even harmonics stay absent: the wave is a symmetric square.
    EXPECT_LT(decibels(amplitudeAt(steady, 2 * hz) / fundamental), -60);
}

TEST(SpeakerSynth, LateToneTakesEffectAtOnce) {
    // A tone stamped before the part already rendered (the program fell behind the audio).
    std::vector<Tone> tones;
    Voice voice;
    std::vector<float> block(480);
    render(tones, voice, block);
    tones.push_back({2, 1000});
    render(tones, voice, block);
    EXPECT_EQ(voice.hz, 1000);
    float peak = 0;
    for (float v : block) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2f);
}

TEST(SpeakerSynth, SeekFadesInWhereTheToneIsSounding) {
    const std::vector<Tone> tones = {{0, 1000}};
    Voice voice;
    seek(tones, voice, sampleAt(1000));
    std::vector<float> block(96);
    render(tones, voice, block);
    EXPECT_EQ(voice.position, sampleAt(1000) + 96);
    EXPECT_LT(std::abs(block[0]), 0.05f);
    float peak = 0;
    for (float v : block) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2f);
}

// The samples of a timeline that takes every table level, fades in and out and changes tone
// mid-period, as one checksum: the same on every architecture (x87, SSE, fused multiply-add),
// since the synthesis is done in integers. The value is the stream's on amd64; `make test`
// checks it again in a -m32 (x87) build and a fused multiply-add build.
TEST(SpeakerSynth, EveryArchitectureRendersTheSameSamples) {
    std::vector<Tone> tones;
    platform::Millis at = 0;
    for (const int hz : {20, 37, 60, 131, 440, 1000, 1354, 1750, 2600, 4100, 6700, 9999, 19999})
        tones.push_back({at += 7, hz});
    tones.push_back({at += 7, 0});
    tones.push_back({at += 3, 523});
    tones.push_back({at += 5, 0});
    std::uint64_t hash = 1469598103934665603u;  // FNV-1a over the samples' bits
    for (const float x : renderAll(tones, sampleAt(at + 5))) {
        const auto bits = std::bit_cast<std::uint32_t>(x);
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xFF;
            hash *= 1099511628211u;
        }
    }
    EXPECT_EQ(hash, 8178685749694623218u);
}

}  // namespace
}  // namespace speaker
