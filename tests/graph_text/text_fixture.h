#pragma once

// The show's screen with the three stroked fonts registered, and the pixels a text puts.

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graph/graph_testing.h"
#include "tests/graph/kit_fixture.h"

namespace texttest {

struct Pixels {
    std::set<std::pair<int, int>> lit;  // (x, y) of every pixel that is not colour 0

    bool empty() const { return lit.empty(); }
    int left() const;
    int right() const;
    int top() const;
    int bottom() const;
    std::set<int> columns() const;
    std::set<int> rows() const;
};

// The lit pixels of the whole screen.
Pixels litPixels();
// The number of pixels of `colour` on the whole screen.
long pixelsOf(int colour);

class TextScreen : public kittest::KitScreen {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clears the screen, draws `text` at (x, y) in colour 15 and returns its pixels.
    static Pixels drawn(int x, int y, std::string_view text);
    // The pixels that the last `length` characters of `text` add to the rest of the line.
    static Pixels tail(int x, int y, std::string_view text, std::size_t length);
};

// The user size of a stroked font, as the slides set it.
void useStyle(int font, int charSize, int multX = 1, int divX = 1, int multY = 1, int divY = 1);

// A text style as the show sets it: SetTextStyle, and SetUserCharSize after a size 0.
struct Style {
    int font;
    int charSize;
    int multX = 1, divX = 1, multY = 1, divY = 1;

    void use() const { useStyle(font, charSize, multX, divX, multY, divY); }
};

// The show's recurring styles.
namespace styles {
constexpr Style body{graph::smallFont, 0, 3, 2, 5, 4};
constexpr Style keyBox{graph::smallFont, 0, 3, 2, 3, 4};
constexpr Style dialog{graph::smallFont, 6};
constexpr Style headline{graph::triplexFont, 2};
constexpr Style title{graph::sansSerifFont, 0, 2, 1, 2, 3};
constexpr Style sansSlide{graph::sansSerifFont, 0, 11, 16, 9, 16};
constexpr Style triplexSmall{graph::triplexFont, 0, 5, 8, 3, 8};
constexpr Style bitmap{graph::defaultFont, 1};
}  // namespace styles

struct Rect {
    int x1, y1, x2, y2;
};

// The box of what was drawn, for failure messages.
std::string where(const Pixels& p);
// Two drawings touch when a pixel of one is on or next to a pixel of the other.
bool touch(const Pixels& a, const Pixels& b);

}  // namespace texttest
