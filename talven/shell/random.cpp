#include "talven/shell/shell.h"

#include "platform/clock/clock.h"

namespace talven {

namespace {

// A full-period 32-bit linear congruential step; its high bits are the ones used below.
std::uint32_t nextRandom() {
    state.randomSeed = state.randomSeed * 1664525u + 1013904223u;
    return state.randomSeed;
}

}  // namespace

int randomBelow(int n) {
    if (n <= 1) return 0;
    // Multiply and keep the high word, rejecting the few low words that would bias it.
    const auto bound = static_cast<std::uint32_t>(n);
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint64_t m = std::uint64_t(nextRandom()) * bound;
        if (static_cast<std::uint32_t>(m) >= threshold) return static_cast<int>(m >> 32);
    }
}

void randomize() {
    // Milliseconds since local midnight: every moment of the day gives its own sequence.
    state.randomSeed = static_cast<std::uint32_t>(platform::timeOfDay());
}

}  // namespace talven
