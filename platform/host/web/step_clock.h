#pragma once

#include "platform/clock/clock.h"

// Private to the web host: the test harness's clock.
namespace platform::web {

// Program time that moves only as far as the test harness lets it, so that a test types its
// keys at exact program times, as a key script does. A wait within the limit passes at once;
// one beyond it holds until the harness moves the limit on.
class StepClock final : public Clock {
public:
    Millis now() override { return now_; }
    Millis deadlineAfter(Millis ms) override { return now_ + (ms > 0 ? ms : 0); }
    void waitUntil(Millis t) override;

    // A key test at the limit holds too: the harness's key arrives there, as a script key
    // arrives at its time and is seen by the first test for a key at or after it.
    void hold();
    // A key that arrived while the program waited for one came at the limit.
    void keyArrived();

private:
    Millis now_ = 0;
};

}  // namespace platform::web
