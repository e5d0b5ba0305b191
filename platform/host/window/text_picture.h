#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host.h"

// Private to the window host: the console's page as a picture, for the text phases of a
// program that has no terminal to show them on.
namespace platform::window {

// Each cell of the page in the VGA console's 8x16 font, in the PC's 16 colours (the
// attribute's low nibble the character's, the next three bits the background's; the blink
// bit shows steady), the cursor an underline in its cell's colour. 80x25 cells make a
// 640x400 picture, which the window shows at 4:3 as it shows the graphics modes.
class TextPicture {
public:
    explicit TextPicture(const TextScreen& page) : page_(page) {}
    TextPicture(const TextPicture&) = delete;
    TextPicture& operator=(const TextPicture&) = delete;

    // Draws the page as it is now. The surface's pixels stay where they are while the page
    // keeps its size.
    const Surface& draw();

private:
    const TextScreen& page_;
    std::vector<std::uint8_t> pixels_;
    Surface surface_;
};

}  // namespace platform::window
