#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/host/host.h"

// Private to the web host: a browser's KeyboardEvent in PC key codes.
namespace platform::web {

struct KeyEvent {
    std::string_view key;    // the layout's meaning: "a", "é", "ArrowUp", "Enter"
    char32_t character = 0;  // `key` when it is one character, else 0
    std::string_view code;   // the physical key: "KeyA", "ArrowUp", "Numpad8"
    bool alt = false, ctrl = false, meta = false;
};

// Extended keys by their physical key (the keypad's editing keys by their meaning, which
// follows Num Lock), Alt+letter by its position, characters from the layout. Nothing for a
// key the program cannot receive (a lone modifier, a browser shortcut).
std::optional<PcKey> mapKey(const KeyEvent& e);

}  // namespace platform::web
