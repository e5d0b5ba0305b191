#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

// PC key codes: an ordinary key is one code, an extended key is 0 followed by its scan code.
namespace key {
constexpr std::uint8_t backspace = 8, tab = 9, enter = 13, esc = 27;
constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77, home = 71, end = 79,
                       pgUp = 73, pgDn = 81, ins = 82, del = 83;
constexpr std::uint8_t f1 = 59;  // f1..f10 are 59..68
constexpr std::uint8_t f11 = 133, f12 = 134;
// Scan code of Alt with a letter ('a'..'z' or 'A'..'Z'); 0 for anything else. Alt-Q is 16.
std::uint8_t altScan(char letter);
}  // namespace key

// The keyboard buffer shared by every host: hosts push keys, the console reads codes.
// Nothing flushes it.
class KeyQueue {
public:
    void pushChar(std::uint8_t code) { codes_.push_back(code); }
    void pushExtended(std::uint8_t scan) {
        codes_.push_back(0);
        codes_.push_back(scan);
    }
    bool empty() const { return codes_.empty(); }
    std::size_t size() const { return codes_.size(); }

    // Removes and returns the next code; `startsKey` tells whether it is the first code of a
    // key (not the scan code that follows a 0).
    std::optional<std::uint8_t> pop(bool* startsKey = nullptr);

    void clear() {
        codes_.clear();
        midExtended_ = false;
    }

private:
    std::deque<std::uint8_t> codes_;
    bool midExtended_ = false;
};

KeyQueue& keyQueue();

}  // namespace platform
