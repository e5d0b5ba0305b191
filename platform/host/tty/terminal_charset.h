#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/tty/key_decoder.h"

namespace platform::terminal {

// How one code page 437 character reaches the terminal: as a character of its encoding, or
// as a letter of its line-drawing set (vt100's, which ncurses calls ACS).
struct Glyph {
    char32_t ch = U' ';    // written as the encoding writes it, when lineDrawing is 0
    char lineDrawing = 0;  // else: the set's letter ('q' for the line, 'a' for the shade)
    char ascii = ' ';      // the look-alike where neither can show it (the normal screen)
};

// Code page 437 in the terminal's own encoding, that of the locale's character type. In
// UTF-8 every character goes as it is. Elsewhere a character the encoding has goes as such;
// the lines (double ones as single), shades and blocks and the few symbols of the line-drawing
// set go through that set (every shade as its checkerboard, every block as its block); any
// other character as an ASCII look-alike. Typed bytes are read in the same encoding.
class Charset {
public:
    // The encoding of LC_CTYPE as it is set now.
    static Charset ofLocale();
    // An encoding that is not UTF-8: `has` tells which characters it can write, `typed` what
    // character a byte from 80h up is (nullopt: none).
    Charset(const std::function<bool(char32_t)>& has,
            const std::function<std::optional<char32_t>(std::uint8_t)>& typed);
    Charset() = default;  // UTF-8

    const Glyph& glyph(std::uint8_t cp437) const { return glyphs_[cp437]; }
    // How the key decoder reads bytes from 80h up; nullopt in UTF-8. `metaSwitchedOff`: the
    // terminal was asked to send Alt as Esc, so such a byte is a character and never Alt.
    std::optional<SingleByteInput> input(bool metaSwitchedOff) const;
    // Text for the normal screen, where nothing is drawn from the line-drawing set: in the
    // locale's encoding, with the ASCII look-alikes.
    std::string text(std::string_view cp437) const;

private:
    bool utf8_ = true;
    std::array<Glyph, 256> glyphs_ = utf8Glyphs();
    std::array<std::uint8_t, 128> typed_{};  // code page 437 code of bytes 80h..FFh (0: none)

    static std::array<Glyph, 256> utf8Glyphs();
};

// Whether the environment names a UTF-8 character type (LC_ALL, LC_CTYPE, LANG, the first
// one set), for a locale that cannot be loaded.
bool environmentSaysUtf8();

}  // namespace platform::terminal
