// The real clock over a long chain of short holds: 1000 waits of 2 ms should last 2 s of
// wall time (no drift from wake-up latency) and cost next to no CPU (they sleep).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "platform/clock/clock.h"

namespace {

double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
    constexpr int waits = 1000;
    constexpr platform::Millis hold = 2;
    platform::RealClock clock;
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const platform::Millis stamp0 = clock.now();
    for (int i = 0; i < waits; ++i) clock.delay(hold);
    const auto t1 = std::chrono::steady_clock::now();
    const platform::Millis stamp1 = clock.now();
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = std::chrono::duration<double>(t1 - t0).count();
    const double nominal = waits * hold / 1000.0;
    std::printf(
        "%d waits of %lld ms: elapsed %.4f s (nominal %.3f s, %+.3f%%), CPU %.4f s (%.2f%% of a "
        "core)\n",
        waits, static_cast<long long>(hold), elapsed, nominal, (elapsed - nominal) / nominal * 100,
        cpu, cpu / elapsed * 100);
    std::printf("program time stamped across the chain: %lld ms\n",
                static_cast<long long>(stamp1 - stamp0));
    return 0;
}
