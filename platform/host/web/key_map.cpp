#include "platform/host/web/key_map.h"

#include <array>

#include "platform/host/host.h"

namespace platform::web {
namespace {

struct Named {
    std::string_view name;  // a KeyboardEvent code, or a key value of the same name
    PcKey press;
};

constexpr PcKey ext(std::uint8_t scan) { return {true, scan}; }
constexpr PcKey plain(std::uint8_t c) { return {false, c}; }

// F11 is not among them: in a page it toggles full screen, as Alt+Enter does.
constexpr std::array namedKeys = {
    Named{"ArrowUp", ext(key::up)},
    Named{"ArrowDown", ext(key::down)},
    Named{"ArrowLeft", ext(key::left)},
    Named{"ArrowRight", ext(key::right)},
    Named{"Home", ext(key::home)},
    Named{"End", ext(key::end)},
    Named{"PageUp", ext(key::pgUp)},
    Named{"PageDown", ext(key::pgDn)},
    Named{"Insert", ext(key::ins)},
    Named{"Delete", ext(key::del)},
    Named{"F1", ext(key::f1)},
    Named{"F2", ext(key::f1 + 1)},
    Named{"F3", ext(key::f1 + 2)},
    Named{"F4", ext(key::f1 + 3)},
    Named{"F5", ext(key::f1 + 4)},
    Named{"F6", ext(key::f1 + 5)},
    Named{"F7", ext(key::f1 + 6)},
    Named{"F8", ext(key::f1 + 7)},
    Named{"F9", ext(key::f1 + 8)},
    Named{"F10", ext(key::f1 + 9)},
    Named{"F12", ext(key::f12)},
    Named{"Escape", plain(key::esc)},
    Named{"Enter", plain(key::enter)},
    Named{"NumpadEnter", plain(key::enter)},
    Named{"Backspace", plain(key::backspace)},
    Named{"Tab", plain(key::tab)},
};

std::optional<PcKey> named(std::string_view name) {
    for (const auto& n : namedKeys)
        if (n.name == name) return n.press;
    return std::nullopt;
}

}  // namespace

std::optional<PcKey> mapKey(const KeyEvent& e) {
    if (e.meta) return std::nullopt;  // the desktop's own shortcuts
    if (auto k = named(e.code)) return k;
    // The keypad's keys with Num Lock off: their code is the digit's, their key the editing key.
    if (auto k = named(e.key)) return k;
    // Alt and Ctrl with a letter: Alt by the key's place on the keyboard, as a PC scan code;
    // Ctrl by the layout's letter, as its control code.
    if (e.alt && e.code.size() == 4 && e.code.substr(0, 3) == "Key")
        return ext(key::altScan(e.code[3]));
    if (e.character == 0) return std::nullopt;
    if (e.ctrl) {
        const char32_t c = e.character | 0x20;
        if (c >= 'a' && c <= 'z') return plain(static_cast<std::uint8_t>(c - 'a' + 1));
        return std::nullopt;
    }
    if (e.alt) return std::nullopt;
    return plain(cp437::fromUnicode(e.character));
}

}  // namespace platform::web
