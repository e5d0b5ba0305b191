#include "platform/host/window/key_map.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/host/host.h"

namespace platform::window {
namespace {

struct Mapping {
    SDL_Scancode scancode;
    KeyPress press;
};

constexpr KeyPress ext(std::uint8_t scan) { return {PcKey{true, scan}}; }
constexpr KeyPress code(std::uint8_t c) { return {PcKey{false, c}}; }

// Keys that mean the same whatever the modifiers and the layout.
constexpr std::array<Mapping, 27> fixedKeys = {{
    {SDL_SCANCODE_UP, ext(key::up)},           {SDL_SCANCODE_DOWN, ext(key::down)},
    {SDL_SCANCODE_LEFT, ext(key::left)},       {SDL_SCANCODE_RIGHT, ext(key::right)},
    {SDL_SCANCODE_HOME, ext(key::home)},       {SDL_SCANCODE_END, ext(key::end)},
    {SDL_SCANCODE_PAGEUP, ext(key::pgUp)},     {SDL_SCANCODE_PAGEDOWN, ext(key::pgDn)},
    {SDL_SCANCODE_INSERT, ext(key::ins)},      {SDL_SCANCODE_DELETE, ext(key::del)},
    {SDL_SCANCODE_F1, ext(key::f1)},           {SDL_SCANCODE_F2, ext(key::f1 + 1)},
    {SDL_SCANCODE_F3, ext(key::f1 + 2)},       {SDL_SCANCODE_F4, ext(key::f1 + 3)},
    {SDL_SCANCODE_F5, ext(key::f1 + 4)},       {SDL_SCANCODE_F6, ext(key::f1 + 5)},
    {SDL_SCANCODE_F7, ext(key::f1 + 6)},       {SDL_SCANCODE_F8, ext(key::f1 + 7)},
    {SDL_SCANCODE_F9, ext(key::f1 + 8)},       {SDL_SCANCODE_F10, ext(key::f1 + 9)},
    {SDL_SCANCODE_F11, ext(key::f11)},         {SDL_SCANCODE_F12, ext(key::f12)},
    {SDL_SCANCODE_ESCAPE, code(key::esc)},     {SDL_SCANCODE_RETURN, code(key::enter)},
    {SDL_SCANCODE_KP_ENTER, code(key::enter)}, {SDL_SCANCODE_BACKSPACE, code(key::backspace)},
    {SDL_SCANCODE_TAB, code(key::tab)},
}};

// The keypad's editing keys while Num Lock is off; with it on they type digits.
constexpr std::array<Mapping, 10> keypadKeys = {{
    {SDL_SCANCODE_KP_8, ext(key::up)},
    {SDL_SCANCODE_KP_2, ext(key::down)},
    {SDL_SCANCODE_KP_4, ext(key::left)},
    {SDL_SCANCODE_KP_6, ext(key::right)},
    {SDL_SCANCODE_KP_7, ext(key::home)},
    {SDL_SCANCODE_KP_1, ext(key::end)},
    {SDL_SCANCODE_KP_9, ext(key::pgUp)},
    {SDL_SCANCODE_KP_3, ext(key::pgDn)},
    {SDL_SCANCODE_KP_0, ext(key::ins)},
    {SDL_SCANCODE_KP_PERIOD, ext(key::del)},
}};

template <std::size_t N>
const KeyPress* find(const std::array<Mapping, N>& table, SDL_Scancode scancode) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Mapping& m) { return m.scancode == scancode; });
    return it == table.end() ? nullptr : &it->press;
}

bool isLetterPosition(SDL_Scancode s) { return s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z; }

// Right Alt is AltGr on many layouts, where it types characters ('@' is AltGr+Q in Germany):
// it counts as Alt only where SDL does not report it as the mode switch.
bool altHeld(Uint16 m) { return (m & KMOD_LALT) || ((m & KMOD_RALT) && !(m & KMOD_MODE)); }

// One code point from the front of `text`; malformed bytes count as one unknown character.
char32_t nextCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || static_cast<int>(text.size()) < length) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) {
            text.remove_prefix(i);
            return U'\uFFFD';
        }
        cp = cp << 6 | (b & 0x3F);
    }
    text.remove_prefix(length);
    return cp;
}

}  // namespace

KeyPress mapKeyDown(SDL_Scancode scancode, SDL_Keycode layoutKey, Uint16 modifiers) {
    const bool alt = altHeld(modifiers);
    if (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER))
        return {std::nullopt, true};
    // PC scan codes are positions on the keyboard, so Alt+letter goes by the physical key.
    if (alt && isLetterPosition(scancode))
        return ext(key::altScan(static_cast<char>('a' + (scancode - SDL_SCANCODE_A))));
    if (const KeyPress* p = find(fixedKeys, scancode)) return *p;
    if (!(modifiers & KMOD_NUM))
        if (const KeyPress* p = find(keypadKeys, scancode)) return *p;
    if ((modifiers & KMOD_CTRL) && !alt && layoutKey >= SDLK_a && layoutKey <= SDLK_z)
        return code(static_cast<std::uint8_t>(layoutKey - SDLK_a + 1));
    return {};
}

std::vector<std::uint8_t> typedCharacters(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    while (!utf8.empty()) out.push_back(cp437::fromUnicode(nextCodePoint(utf8)));
    return out;
}

}  // namespace platform::window
