// The clocks' rules; how long real waits take is measured by bench/clock, not here.
#include <gtest/gtest.h>

#include "platform/clock/clock.h"

namespace {

TEST(VirtualClock, AWaitAdvancesAtOnceAndNeverBackwards) {
    platform::VirtualClock c;
    struct Step {
        char op;  // d: delay, w: waitUntil
        platform::Millis arg, now;
    } steps[] = {{'d', 2, 2}, {'d', 0, 2}, {'d', -5, 2}, {'w', 10, 10}, {'w', 3, 10}, {'d', 5, 15}};
    for (const auto& s : steps) {
        if (s.op == 'd') c.delay(s.arg);
        if (s.op == 'w') c.waitUntil(s.arg);
        EXPECT_EQ(c.now(), s.now) << s.op << s.arg;
    }
}

TEST(RealClock, WaitsToAnAbsoluteDeadline) {
    platform::RealClock c;
    const platform::Millis d = c.deadlineAfter(15);
    c.waitUntil(d);
    EXPECT_GE(c.realNow(), d);
    EXPECT_GE(c.now(), d);
    c.waitUntil(0);  // a time that has passed: at once
}

TEST(RealClock, AfterALongPauseWaitsStartFromTheRealTime) {
    platform::RealClock c;
    const platform::Millis d = c.deadlineAfter(10);
    c.waitUntil(d + 60);  // the program was busy (or waited for a key) well past the deadline
    const platform::Millis next = c.deadlineAfter(10);
    EXPECT_GE(next, d + 70);  // not chained from the old deadline, which would give d + 10
    EXPECT_GE(c.now(), d + 60);
}

}  // namespace
