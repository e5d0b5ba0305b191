/*
 * Turns what is on the screen into sets of lit pixels that tests can measure and compare. Texts
 * are drawn on a cleared screen and read back by scanning it whole, so a result holds nothing from
 * earlier drawings. The fixture registers the fonts before each test and forgets them before the
 * base fixture is torn down.
 */
#include "tests/graph_text/text_fixture.h"

#include <algorithm>

namespace texttest {

// The set is ordered by x first, so its ends give the left and right bounds, while top and bottom
// need a search: (5,9) and (7,2) give left 5 and top 2. All four need a non-empty set.
int Pixels::left() const { return lit.begin()->first; }
int Pixels::right() const { return lit.rbegin()->first; }
int Pixels::top() const {
    return std::min_element(lit.begin(), lit.end(),
                            [](auto a, auto b) { return a.second < b.second; })
        ->second;
}
int Pixels::bottom() const {
    return std::max_element(lit.begin(), lit.end(),
                            [](auto a, auto b) { return a.second < b.second; })
        ->second;
}
std::set<int> Pixels::columns() const {
    std::set<int> c;
    for (auto p : lit) c.insert(p.first);
    return c;
}
std::set<int> Pixels::rows() const {
    std::set<int> r;
    for (auto p : lit) r.insert(p.second);
    return r;
}

Pixels litPixels() {
    Pixels p;
    const int w = graph::getMaxX() + 1, h = graph::getMaxY() + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (graph::getPixel(x, y) != 0) p.lit.insert({x, y});
    return p;
}

long pixelsOf(int colour) {
    long n = 0;
    const int w = graph::getMaxX() + 1, h = graph::getMaxY() + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += graph::getPixel(x, y) == colour;
    return n;
}

std::string where(const Pixels& p) {
    if (p.empty()) return "nothing drawn";
    return "drawn in (" + std::to_string(p.left()) + "," + std::to_string(p.top()) + ")-(" +
           std::to_string(p.right()) + "," + std::to_string(p.bottom()) + ")";
}

// Diagonal neighbours count: (4,4) touches (5,5) but not (6,4), which leaves a blank column
// between. An empty drawing touches nothing.
bool touch(const Pixels& a, const Pixels& b) {
    for (auto [x, y] : a.lit)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (b.lit.count({x + dx, y + dy})) return true;
    return false;
}

void TextScreen::SetUp() {
    KitScreen::SetUp();
    for (auto image :
         {graph::linked::triplexFont(), graph::linked::smallFont(), graph::linked::sansSerifFont()})
        ASSERT_GT(graph::registerBgiFont(image), 0);
    graph::graphResult();
}

void TextScreen::TearDown() {
    graph::detail::forgetFonts();
    KitScreen::TearDown();
}

Pixels TextScreen::drawn(int x, int y, std::string_view text) {
    graph::clearDevice();
    graph::setColor(15);
    graph::outTextXY(x, y, text);
    return litPixels();
}

// Pixels that the last characters share with the earlier ones are left out. A length beyond the
// text's size wraps the subtraction, so both drawings are the whole text and the result is empty.
Pixels TextScreen::tail(int x, int y, std::string_view text, std::size_t length) {
    const Pixels before = drawn(x, y, text.substr(0, text.size() - length));
    Pixels all = drawn(x, y, text);
    for (auto p : before.lit) all.lit.erase(p);
    return all;
}

// The four factors matter only at size 0; with any other size they are ignored.
void useStyle(int font, int charSize, int multX, int divX, int multY, int divY) {
    graph::setTextStyle(font, graph::horizDir, charSize);
    if (charSize == 0) graph::setUserCharSize(multX, divX, multY, divY);
}

}  // namespace texttest
