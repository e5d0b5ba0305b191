#pragma once

// What a reader (a screen reader's region, a speech voice) is told of the screen: the texts
// of a picture in the order a person reads them, and the text of a text phase's page. Both
// hosts that have a reader take it from here, so that the page and the desktop's speech say
// the same words.
//
// A picture's texts come from the kit as it draws them (Host::textDrawn), in drawing order
// and at the place each is drawn. A reader is told, for each screen:
// - the texts in reading order: a text and those drawn below it at the same left edge, line
//   after line, are one block; the blocks go top to bottom, then left to right, by where
//   their first line is;
// - no text that is drawing rather than words (one with no letter and no digit: a star's
//   "+", a nose's "¿", a stroke);
// - "©" for a lone "C" (or "(C)") before a year, which the picture draws as a circled C;
// - a word split by a hyphen at a line's end whole ("state-" then "ments" is "statements");
// - each run of blanks as one blank.
// A text phase's page is read row by row the same way: its blank rows part the blocks, its
// frame and shading characters are drawing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"

namespace platform::reader {

// The texts of the pictures a program draws, one screen at a time. A screen starts at the
// first text drawn after a key is read: the program shows a new slide once it has a key.
class ScreenTexts {
public:
    // A string the kit drew with its top left at (x, y), in code page 437.
    void drawn(int x, int y, std::string_view cp437);
    // The program read a key: the next text drawn starts a new screen.
    void keyRead() { fresh_ = true; }

    // The screen's blocks in reading order (UTF-8), when a text was drawn since the last call;
    // else nothing, so that a reader is not told the same screen twice.
    std::optional<std::vector<std::string>> takeChanged();
    // The screen's blocks in reading order, as they are now.
    std::vector<std::string> blocks() const;

private:
    struct Drawn {
        int x, y;
        std::string cp437;
    };
    std::vector<Drawn> drawn_;
    bool fresh_ = true;
    bool changed_ = false;
};

// A text phase's page: its nonblank blocks of rows in order (UTF-8).
std::vector<std::string> pageBlocks(const TextScreen& screen);

// The blocks as one line for a reader's region: joined by blanks.
std::string joined(std::span<const std::string> blocks);

}  // namespace platform::reader
