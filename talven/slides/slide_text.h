#pragma once

#include <span>
#include <string_view>

// What the text slides share: their lines as data, and the wait and erase that end them.
namespace talven {

struct SlideLine {
    int x;
    int y;
    std::string_view text;
};

struct Area {
    int x1, y1, x2, y2;
};

// Each line with outTextXY, in order, in the style and colour already set.
void drawLines(std::span<const SlideLine> lines);

// A stroked font at size 0 with the given multipliers.
void setUserStyle(int font, int multX, int divX, int multY, int divY);

// The ending of most slides: a key, then the slide's own area back to the page colour.
void waitAndErase(Area area);

// A short upright stroke, two pixels wide, set over a full stop so that it reads as "!".
void drawExclamationStroke(int x, int top, int bottom);

}  // namespace talven
