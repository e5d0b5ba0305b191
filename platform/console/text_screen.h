#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

// Text modes: the BIOS mode number; a mode of more than 25 rows carries the tall marker.
namespace textmode {
constexpr int bw40 = 0, c40 = 1, bw80 = 2, c80 = 3, mono = 7;
constexpr int tall = 0x100;  // c80 | tall: 80 columns, 50 rows
}  // namespace textmode

// The state of the text console: video page, mode, window, cursor, attributes.
// Positions here are 0-based screen cells; the console's interface converts.
struct TextScreen {
    static constexpr int maxColumns = 80;
    static constexpr int maxRows = 50;

    // The video page as the hardware lays it out: cells of (character, attribute), row after
    // row, `columns` cells to a row. The first 4000 bytes are what the installer saves.
    std::array<std::uint8_t, maxColumns * maxRows * 2> page{};

    int mode = textmode::c80;
    int columns = 80;
    int rows = 25;
    int cursorX = 0, cursorY = 0;                         // screen cell of the cursor
    int winLeft = 0, winTop = 0, winRight = 79, winBottom = 24;  // inclusive screen cells
    std::uint8_t attr = 0x07;
    std::uint8_t normalAttr = 0x07;

    std::uint8_t& charAt(int x, int y) { return page[(y * columns + x) * 2]; }
    std::uint8_t& attrAt(int x, int y) { return page[(y * columns + x) * 2 + 1]; }
    std::uint8_t charAt(int x, int y) const { return page[(y * columns + x) * 2]; }
    std::uint8_t attrAt(int x, int y) const { return page[(y * columns + x) * 2 + 1]; }
    std::span<std::uint8_t> visiblePage() { return {page.data(), std::size_t(columns * rows * 2)}; }
};

}  // namespace platform
