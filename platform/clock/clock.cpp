#include "platform/clock/clock.h"

#include "platform/clock/clock_testing.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

constexpr std::int64_t nsPerMs = 1'000'000;

// A wait that starts this late after the previous deadline still chains from it: the
// latency of waking up and a little work between holds must not add up over a long chain.
constexpr Millis keepUpSlack = 5;

std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

timespec (*wallSource)() = nullptr;  // a test's, or none: the real time

}  // namespace

void setWallTime(timespec (*source)()) { wallSource = source; }

timespec wallTime() {
    if (wallSource) return wallSource();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts;
}

Millis timeOfDay() {
    const timespec now = wallTime();
    std::tm local{};
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    const int second = local.tm_sec < 59 ? local.tm_sec : 59;
    return ((Millis(local.tm_hour) * 60 + local.tm_min) * 60 + second) * 1000 +
           now.tv_nsec / nsPerMs;
}

RealClock::RealClock() : startNs_(monotonicNs()) {}

Millis RealClock::realNow() const { return (monotonicNs() - startNs_) / nsPerMs; }

Millis RealClock::now() {
    const Millis real = realNow();
    if (real >= deadline_ && real - deadline_ <= keepUpSlack) return deadline_;
    return real;
}

Millis RealClock::deadlineAfter(Millis ms) {
    const Millis real = realNow();
    const Millis base = real - deadline_ <= keepUpSlack ? deadline_ : real;
    deadline_ = base + (ms > 0 ? ms : 0);
    return deadline_;
}

void RealClock::waitUntil(Millis t) {
    const std::int64_t target = startNs_ + t * nsPerMs;
    timespec ts{};
    ts.tv_sec = target / 1'000'000'000;
    ts.tv_nsec = target % 1'000'000'000;
    // An absolute deadline: a signal that interrupts the sleep does not lengthen it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace platform
