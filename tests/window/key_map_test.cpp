/*
 * Checks three functions against tables: mapKeyDown turns a key press into a PC key code or the
 * full-screen toggle, typedCharacters turns UTF-8 into code page 437 bytes, and fitFourByThree
 * places the picture in a window. The first two share the keyboard's work: a key that types a
 * character gives nothing in mapKeyDown, because its character arrives as text.
 */
#include "platform/host/window/window_testing.h"

#include <gtest/gtest.h>

#include "platform/host/host.h"

namespace platform::window {
namespace {

struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode layoutKey;
    Uint16 modifiers;
    KeyPress expected;
};

constexpr KeyPress ext(std::uint8_t scan) { return {PcKey{true, scan}}; }
constexpr KeyPress code(std::uint8_t c) { return {PcKey{false, c}}; }
// No key code, just the flag for full screen: Alt+Enter must not reach the program as 13 as well.
constexpr KeyPress toggle{std::nullopt, true};
// Neither a key code nor the toggle. Text keys expect it, which keeps a letter from arriving
// twice, as a key and as text.
constexpr KeyPress none{};

// Alt goes by the scancode but Ctrl by the layout's letter: the key at Y's place that types z
// gives 26 with Ctrl, z being the 26th letter. Right Alt counts as Alt, as with X giving 45,
// unless KMOD_MODE comes with it.
const KeyCase keyCases[] = {
    {"up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, ext(72)},
    {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, ext(80)},
    {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ext(75)},
    {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ext(77)},
    {"home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ext(71)},
    {"end", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, ext(79)},
    {"pgup", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, ext(73)},
    {"pgdn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, ext(81)},
    {"ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ext(82)},
    {"del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ext(83)},
    {"f1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ext(59)},
    {"f10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, ext(68)},
    {"f11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, ext(133)},
    {"f12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, ext(134)},
    {"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, code(27)},
    {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, code(13)},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, code(13)},
    {"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, code(8)},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, code(9)},
    {"shifted arrow is still the arrow", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, ext(72)},
    // Alt+letter by the physical key: the key at Q's place is 16 on any layout.
    {"alt-q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, ext(16)},
    {"alt-q on azerty (types a)", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, ext(16)},
    {"alt-a", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, ext(30)},
    {"alt-z", SDL_SCANCODE_Z, SDLK_z, KMOD_LALT, ext(44)},
    {"right alt on a plain layout", SDL_SCANCODE_X, SDLK_x, KMOD_RALT, ext(45)},
    {"altgr types its character", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT | KMOD_MODE, none},
    {"alt-shift-q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT | KMOD_LSHIFT, ext(16)},
    {"alt-enter toggles full screen", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, toggle},
    {"alt-keypad enter too", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, toggle},
    {"alt-up is the arrow", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT, ext(72)},
    {"alt-digit types the digit", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, none},
    // The keypad: editing keys with Num Lock off, digits (as text) with it on.
    {"keypad 8, num lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, ext(72)},
    {"keypad period, num lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, ext(83)},
    {"keypad 8, num lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, none},
    {"ctrl-a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, code(1)},
    {"ctrl-z by the layout's letter", SDL_SCANCODE_Y, SDLK_z, KMOD_RCTRL, code(26)},
    {"a letter is text", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, none},
    {"a shifted letter is text", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, none},
    {"a lone modifier", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, none},
    {"space is text", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, none},
};

TEST(WindowKeyMap, KeysDownBecomePcCodes) {
    for (const KeyCase& c : keyCases)
        EXPECT_EQ(mapKeyDown(c.scancode, c.layoutKey, c.modifiers), c.expected) << c.what;
}

TEST(WindowKeyMap, TypedTextBecomesCodePage437) {
    struct TextCase {
        const char* utf8;
        std::vector<std::uint8_t> expected;
    };
    // The inputs are spelt as bytes so that broken sequences can be written too. Where an a
    // follows such a byte the literal is split, since \xFFa would be read as one longer
    // hexadecimal escape. A bad byte costs one question mark and must not swallow the a after it.
    const TextCase cases[] = {
        {"y", {'y'}},
        {"Y", {'Y'}},
        {"ab", {'a', 'b'}},
        {"\xC3\xA9", {0x82}},         // é
        {"\xC3\x9C", {0x9A}},         // Ü
        {"\xC2\xBF", {0xA8}},         // inverted question mark
        {"\xE2\x96\x88", {0xDB}},     // full block
        {"\xE2\x82\xAC", {'?'}},      // the euro sign is not in the code page
        {"\xF0\x9F\x98\x80", {'?'}},  // nor is an emoji, four bytes long
        {"\xFF"
         "a",
         {'?', 'a'}},  // a stray byte, then text goes on
        {"\xC3"
         "a",
         {'?', 'a'}},  // a cut sequence
        {"", {}},
    };
    for (const TextCase& c : cases) EXPECT_EQ(typedCharacters(c.utf8), c.expected) << c.utf8;
}

TEST(WindowFit, PictureKeepsFourByThreeCentred) {
    struct FitCase {
        int w, h;
        SDL_Rect expected;
    };
    // The tighter side sets the size and the rest is halved into bars. At 1920x1080 that is the
    // height: 1080 * 4 / 3 = 1440 wide, with (1920 - 1440) / 2 = 240 on the left. At 800x900 it is
    // the width: 800 * 3 / 4 = 600 high, with 150 above. At 1x1 the height rounds down to 0. A
    // window without width gives all zeros, y included, not a centred 250.
    const FitCase cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {800, 900, {0, 150, 800, 600}},      // tall: bars above and below
        {1, 1, {0, 0, 1, 0}},
        {0, 500, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        const SDL_Rect r = fitFourByThree(c.w, c.h);
        // SDL_Rect is a plain C struct without ==, so its fields are compared one by one.
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace platform::window
