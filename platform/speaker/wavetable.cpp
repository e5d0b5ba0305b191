#include "platform/speaker/wavetable.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace speaker::detail {
namespace {

constexpr double audibleLimit = 20000.0;  // Hz; nothing above it is needed, Nyquist is 24 kHz

// Levels of odd-harmonic counts, about three per octave: a tone gets the richest level it
// may carry, so it loses at most a quarter of its audible harmonics.
constexpr std::array<int, 28> levels = {1,   2,   3,   4,   5,   6,   8,   10,  12,  16,
                                        20,  24,  32,  40,  48,  64,  80,  96,  128, 160,
                                        192, 256, 320, 384, 512, 640, 768, 1024};

struct Tables {
    std::vector<std::vector<std::int32_t>> byLevel;

    Tables() {
        std::vector<double> sine(tableSize);
        for (int n = 0; n < tableSize; ++n)
            sine[n] = std::sin(2 * std::numbers::pi * n / tableSize);
        // Fourier series of the square, sum of 4/pi sin(h x)/h over odd h; each level adds
        // the harmonics the one below lacks. Integer phase indexing keeps it exact and fast.
        std::vector<double> sum(tableSize, 0.0);
        int harmonics = 0;
        for (int level : levels) {
            for (; harmonics < level; ++harmonics) {
                const int h = 2 * harmonics + 1;
                const double amplitude = 4 / std::numbers::pi / h;
                for (int n = 0; n < tableSize; ++n)
                    sum[n] += amplitude * sine[(static_cast<long>(h) * n) % tableSize];
            }
            // Rounded to whole units: the last bits of the sums, where x87 and fused
            // multiply-add differ, would change one only at an exact half unit.
            auto& table = byLevel.emplace_back(tableSize);
            for (int n = 0; n < tableSize; ++n)
                table[n] = static_cast<std::int32_t>(std::llround(std::ldexp(sum[n], sampleBits)));
        }
    }
};

const Tables& tables() {
    static const Tables built;  // constant data, built once on first use
    return built;
}

}  // namespace

std::span<const std::int32_t> squareTable(int hz) {
    if (hz <= 0 || hz > audibleLimit) return {};
    const int allowed =
        (static_cast<int>(audibleLimit / hz) + 1) / 2;  // odd harmonics h*hz <= limit
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(levels.size()) && levels[i] <= allowed; ++i) chosen = i;
    return tables().byLevel[chosen];
}

}  // namespace speaker::detail
