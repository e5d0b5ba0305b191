/*
 * Program time moves only under the harness's limit, which is asked for again after each wake, as
 * one move may not reach far enough.
 */
#include "platform/host/web/step_clock.h"

#include <cmath>

#include "platform/host/web/page_bridge.h"

namespace platform::web {

void StepClock::waitUntil(Millis t) {
    while (double(t) >= lumenta_page_step_limit()) lumenta_page_step_wait();
    if (t > now_) now_ = t;
}

void StepClock::hold() {
    while (double(now_) >= lumenta_page_step_limit()) lumenta_page_step_wait();
}

void StepClock::keyArrived() {
    const double limit = lumenta_page_step_limit();
    // An infinite limit gives no time to jump to.
    if (std::isfinite(limit) && limit > double(now_)) now_ = Millis(limit);
}

}  // namespace platform::web
