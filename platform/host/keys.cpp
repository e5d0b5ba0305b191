/*
 * Hands out queued key codes one at a time, remembering between calls a half-read extended key.
 */
#include "platform/host/host.h"

namespace platform {

std::optional<std::uint8_t> KeyQueue::pop(bool* startsKey) {
    if (codes_.empty()) return std::nullopt;
    const std::uint8_t code = codes_.front();
    codes_.pop_front();
    const bool starts = !midExtended_;
    // The code after a 0 is a scan code, even if it is 0 itself.
    midExtended_ = starts && code == 0;
    if (startsKey) *startsKey = starts;
    return code;
}

}  // namespace platform
