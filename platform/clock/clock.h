#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

using Millis = std::int64_t;

// The machine's wall clock: the host's real time, or what a test set (clock_testing.h).
timespec wallTime();
// Milliseconds since local midnight on the wall clock, 0 to 86'399'999 (a leap second reads as
// the second before it).
Millis timeOfDay();

// Program time in milliseconds since the program started.
class Clock {
public:
    virtual ~Clock() = default;

    // The time a tone or a key is stamped with.
    virtual Millis now() = 0;

    // The end of a wait of ms that starts now. Back-to-back waits chain from the previous
    // deadline, not from the moment the call is made, so a thousand 2 ms holds last 2 s.
    virtual Millis deadlineAfter(Millis ms) = 0;

    // Waits until program time t; returns at once when t has passed.
    virtual void waitUntil(Millis t) = 0;

    void delay(Millis ms) { waitUntil(deadlineAfter(ms)); }
};

// Monotonic wall clock that sleeps to absolute deadlines (no spinning, no drift).
// now() reports the last deadline while the program keeps up with it, so the stamps of a
// chain of holds are exact; after a longer pause (a key wait) it reports the real time.
// Its waits block the thread: a host that must yield meanwhile (a web page's) keeps its own
// program clock and takes only realNow() from this one.
class RealClock final : public Clock {
public:
    RealClock();
    Millis now() override;
    Millis deadlineAfter(Millis ms) override;
    void waitUntil(Millis t) override;

    // The real monotonic time since start, never the chained deadline.
    Millis realNow() const;

private:
    std::int64_t startNs_;
    Millis deadline_ = 0;
};

// Clock of the headless host: a wait advances it at once.
class VirtualClock final : public Clock {
public:
    Millis now() override { return now_; }
    Millis deadlineAfter(Millis ms) override { return now_ + (ms > 0 ? ms : 0); }
    void waitUntil(Millis t) override {
        if (t > now_) now_ = t;
    }

private:
    Millis now_ = 0;
};

}  // namespace platform
