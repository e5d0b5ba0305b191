#pragma once

#include "platform/clock/clock.h"

// Private to the web host: the page's program clock.
namespace platform::web {

// Program time that may run a little ahead of the real clock. A page that wakes for every
// short hold of a sound (a siren's steps are 2 ms apart) spends its time unwinding to the
// browser and back; so a wait that ends within `lead` of the real time returns at once, the
// speaker's samples rendered ahead (the timeline is known up to the program's next wait), and
// the page sleeps only once the program is a whole lead ahead. A picture that changed waits
// for the real time to reach its program time before it is shown, so the show keeps its pace.
class LeadClock final : public Clock {
public:
    static constexpr Millis lead = 50;
    // How long a sleep of a program that runs ahead lasts: it wakes with the samples for the
    // rest of the lead still to play.
    static constexpr Millis wakeEvery = 40;

    // The last deadline while the program keeps up with it (ahead of the real time, or a
    // little behind), else the real time.
    Millis now() override;
    // Chains from the last deadline while the program keeps up with it, as RealClock does.
    Millis deadlineAfter(Millis ms) override;
    // Sleeps until the real time reaches t.
    void waitUntil(Millis t) override;

    Millis realNow() const { return real_.realNow(); }

private:
    RealClock real_;
    Millis deadline_ = 0;
};

}  // namespace platform::web
