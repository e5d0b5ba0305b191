#pragma once

#include <cstdint>

// The show's uniform pseudo-random numbers. The generator starts from a fixed seed, so that
// everything drawn before the first randomize() is the same on every run.
namespace talven {

constexpr std::uint32_t initialRandomSeed = 0x2f6b1d35u;

// The generator's whole state; tests put it back to initialRandomSeed.
extern std::uint32_t randomSeed;

// A uniform integer from 0 to n - 1 (0 when n < 1).
int randomBelow(int n);

// Seeds the generator from the time of day.
void randomize();

}  // namespace talven
