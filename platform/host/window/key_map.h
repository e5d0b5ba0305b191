#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

// Private to the window host: the SDL keyboard in PC key codes.
namespace platform::window {

// What a key press means to the program (its PC key), or to the window itself; neither when
// the key is left to the text it types.
struct KeyPress {
    std::optional<PcKey> key;
    bool toggleFullScreen = false;  // the window's own key, never the program's
    bool operator==(const KeyPress&) const = default;
};

// A key going down: extended keys by their physical position (arrows, the editing block,
// F1-F12, Alt+letter), the keys that type control codes (Esc, Enter, Backspace, Tab,
// Ctrl+letter). `nothing` leaves the key to the text it types. `layoutKey` is SDL's key code
// of the layout, for the letter of Ctrl+letter.
KeyPress mapKeyDown(SDL_Scancode scancode, SDL_Keycode layoutKey, Uint16 modifiers);

// Typed text (UTF-8) as code page 437 characters, one per character typed.
std::vector<std::uint8_t> typedCharacters(std::string_view utf8);

}  // namespace platform::window
