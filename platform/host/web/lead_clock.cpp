#include "platform/host/web/lead_clock.h"

#include <emscripten.h>

namespace platform::web {
namespace {

// A wait that starts this late after the previous deadline still chains from it: a page's
// timers wake late, and the latency must not add up over a long chain of holds.
constexpr Millis keepUpSlack = 20;

}  // namespace

Millis LeadClock::now() {
    const Millis real = realNow();
    return real - deadline_ <= keepUpSlack ? deadline_ : real;
}

Millis LeadClock::deadlineAfter(Millis ms) {
    deadline_ = now() + (ms > 0 ? ms : 0);
    return deadline_;
}

void LeadClock::waitUntil(Millis t) {
    // Yields to the browser; the program resumes from its timer.
    for (Millis left = t - realNow(); left > 0; left = t - realNow())
        emscripten_sleep(static_cast<unsigned>(left));
}

}  // namespace platform::web
