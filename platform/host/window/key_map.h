#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

// Private to the window host: the SDL keyboard in PC key codes.
namespace platform::window {

// What a key press means to the program, or to the window itself.
struct KeyPress {
    enum class Kind { nothing, code, extended, toggleFullScreen };
    Kind kind = Kind::nothing;
    std::uint8_t code = 0;  // the code, or the scan code after 0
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
