/*
 * Checks how a browser's keyboard event becomes the code a PC program would read. A table of
 * events runs through mapKey, and what comes back is compared with the expected key code or with
 * none. The rows settle what decides: the key's name for editing keys, its character for text, and
 * its place on the keyboard for Alt with a letter.
 */
#include "platform/host/web/web_testing.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::web {
namespace {

// True marks a scan code, as 72 for the up arrow; false, in plain, marks a character code, as 27
// for Esc.
constexpr PcKey ext(std::uint8_t scan) { return {true, scan}; }
constexpr PcKey plain(std::uint8_t c) { return {false, c}; }

struct KeyCase {
    const char* what;
    KeyEvent event;
    // Empty when the event must give no code at all, as for a lone Shift.
    std::optional<PcKey> expected;
};

KeyEvent typed(const char* key, char32_t character, const char* code) {
    return {key, character, code};
}
// Character 0 says the key types nothing, so mapKey has only the name and the place to go by.
KeyEvent named(const char* key, const char* code) { return {key, 0, code}; }
// Takes the event by value and returns the changed copy, so the builders nest, as in
// withAlt(typed("q", 'q', "KeyQ")).
KeyEvent withAlt(KeyEvent e) {
    e.alt = true;
    return e;
}
KeyEvent withCtrl(KeyEvent e) {
    e.ctrl = true;
    return e;
}
KeyEvent withMeta(KeyEvent e) {
    e.meta = true;
    return e;
}

// Ctrl with a letter gives its place in the alphabet, whatever the case: c gives 3 and A gives 1.
const KeyCase keyCases[] = {
    {"up", named("ArrowUp", "ArrowUp"), ext(72)},
    {"down", named("ArrowDown", "ArrowDown"), ext(80)},
    {"left", named("ArrowLeft", "ArrowLeft"), ext(75)},
    {"right", named("ArrowRight", "ArrowRight"), ext(77)},
    {"home", named("Home", "Home"), ext(71)},
    {"end", named("End", "End"), ext(79)},
    {"pgup", named("PageUp", "PageUp"), ext(73)},
    {"pgdn", named("PageDown", "PageDown"), ext(81)},
    {"ins", named("Insert", "Insert"), ext(82)},
    {"del", named("Delete", "Delete"), ext(83)},
    {"f1", named("F1", "F1"), ext(59)},
    {"f10", named("F10", "F10"), ext(68)},
    {"f12", named("F12", "F12"), ext(134)},
    {"esc", named("Escape", "Escape"), plain(27)},
    {"enter", named("Enter", "Enter"), plain(13)},
    {"keypad enter", named("Enter", "NumpadEnter"), plain(13)},
    {"backspace", named("Backspace", "Backspace"), plain(8)},
    {"tab", named("Tab", "Tab"), plain(9)},
    // The keypad follows Num Lock: the editing key with it off, the digit with it on.
    {"keypad 8, num lock off", named("ArrowUp", "Numpad8"), ext(72)},
    {"keypad 8, num lock on", typed("8", '8', "Numpad8"), plain('8')},
    {"keypad del, num lock off", named("Delete", "NumpadDecimal"), ext(83)},
    // Characters come from the layout, whatever the key's place: z on a German keyboard's Y key.
    {"letter", typed("a", 'a', "KeyA"), plain('a')},
    {"capital", typed("A", 'A', "KeyA"), plain('A')},
    {"layout's letter", typed("z", 'z', "KeyY"), plain('z')},
    {"space", typed(" ", ' ', "Space"), plain(' ')},
    {"code page 437 letter", typed("é", U'é', "Digit2"), plain(0x82)},
    {"character outside code page 437", typed("€", U'€', "KeyE"), plain('?')},
    // Alt+letter by its place on the keyboard, as the PC's scan codes are.
    {"alt-q", withAlt(typed("q", 'q', "KeyQ")), ext(16)},
    {"alt-q on a French keyboard's A key", withAlt(typed("a", 'a', "KeyQ")), ext(16)},
    {"alt-m", withAlt(typed("m", 'm', "KeyM")), ext(50)},
    {"alt with a digit", withAlt(typed("1", '1', "Digit1")), std::nullopt},
    {"ctrl-c", withCtrl(typed("c", 'c', "KeyC")), plain(3)},
    {"ctrl-A", withCtrl(typed("A", 'A', "KeyA")), plain(1)},
    {"ctrl with a digit", withCtrl(typed("1", '1', "Digit1")), std::nullopt},
    {"meta is the desktop's", withMeta(typed("a", 'a', "KeyA")), std::nullopt},
    {"a lone modifier", named("Shift", "ShiftLeft"), std::nullopt},
    {"a key without a PC code", named("AudioVolumeUp", "AudioVolumeUp"), std::nullopt},
};

TEST(WebKeyMapTest, KeyboardEventsBecomePcKeyCodes) {
    for (const auto& c : keyCases) EXPECT_EQ(mapKey(c.event), c.expected) << c.what;
}

}  // namespace
}  // namespace platform::web
