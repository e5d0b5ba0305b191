#include "platform/host/host.h"

#include <array>

namespace platform {

std::uint8_t key::altScan(char letter) {
    // Scan codes of the letter keys on the PC keyboard, 'a' to 'z'.
    static constexpr std::array<std::uint8_t, 26> scans = {
        30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'a' && letter <= 'z') return scans[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return scans[letter - 'A'];
    return 0;
}

std::optional<std::uint8_t> KeyQueue::pop(bool* startsKey) {
    if (codes_.empty()) return std::nullopt;
    const std::uint8_t code = codes_.front();
    codes_.pop_front();
    const bool starts = !midExtended_;
    midExtended_ = starts && code == 0;
    if (startsKey) *startsKey = starts;
    return code;
}

}  // namespace platform
