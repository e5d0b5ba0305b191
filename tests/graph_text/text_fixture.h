#pragma once

// The show's screen with the three stroked fonts registered, and the pixels a text puts.

#include <set>
#include <string_view>
#include <utility>

#include "platform/graph/detail.h"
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

}  // namespace texttest
