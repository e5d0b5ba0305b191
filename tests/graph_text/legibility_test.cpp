// Every character reads as itself at the sizes the show draws it at: the characters a
// reader confuses first differ in enough pixels, counters stay open or closed, the marks
// of "!" and "?" stand apart from their dots, and the small texts fit their boxes.
#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/graph_text/text_fixture.h"

namespace {

using namespace graph;
using texttest::Pixels;
using texttest::Style;
using texttest::TextScreen;
using texttest::where;
using namespace texttest::styles;

struct ShowSize {
    const char* use;
    Style style;
};

// Every size at which the show draws the small font.
const ShowSize smallSizes[] = {
    {"key boxes", keyBox},                              // 3/2 x 3/4
    {"credits' address", {smallFont, 0, 8, 4, 3, 4}},   // 2 x 3/4
    {"rights notice", {smallFont, 0, 3, 2, 17, 16}},    // 3/2 x 17/16
    {"slides' body text", body},                        // 3/2 x 5/4
    {"exit dialog", dialog},                            // size 6: 3/2 x 3/2
    {"why bother", {smallFont, 0, 19, 10, 3, 2}},       // 19/10 x 3/2
    {"maker's name", {smallFont, 0, 9, 4, 3, 2}},       // 9/4 x 3/2
};

// A glyph's lit pixels, relative to where it was drawn.
using Glyph = std::set<std::pair<int, int>>;

constexpr int originX = 40, originY = 40;

Glyph glyphOf(char c) {
    const char text[] = {c, 0};
    clearDevice();
    setColor(15);
    outTextXY(originX, originY, text);
    Glyph g;
    for (auto [x, y] : texttest::litPixels().lit) g.insert({x - originX, y - originY});
    return g;
}

std::string picture(const Glyph& g) {
    if (g.empty()) return "(blank)\n";
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -x1, y2 = -y1;
    for (auto [x, y] : g) {
        x1 = std::min(x1, x), x2 = std::max(x2, x);
        y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    std::string s;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) s += g.count({x, y}) ? '#' : '.';
        s += '\n';
    }
    return s;
}

int difference(const Glyph& a, const Glyph& b) {
    int n = 0;
    for (auto p : a) n += !b.count(p);
    for (auto p : b) n += !a.count(p);
    return n;
}

// The groups a reader mixes up first, and how many pixels must tell each pair apart: three
// for letters and digits, so that the difference is a feature (a stroke, a gap, a corner)
// and not one stray pixel; two for the punctuation, whose whole glyph is a few pixels.
struct Group {
    const char* chars;
    int least;
};

const Group confusable[] = {
    {"sa85", 3}, {"aoec", 3}, {"!li1", 3}, {",.;", 2},
    {"hnb", 3},  {"uvy", 3},  {"mw", 3},   {"CGO", 3},
};

TEST_F(TextScreen, ConfusableCharactersDifferAtEverySizeTheShowUses) {
    for (const auto& size : smallSizes) {
        size.style.use();
        for (const auto& group : confusable) {
            const std::string chars = group.chars;
            for (std::size_t i = 0; i < chars.size(); ++i)
                for (std::size_t j = i + 1; j < chars.size(); ++j) {
                    const Glyph a = glyphOf(chars[i]), b = glyphOf(chars[j]);
                    EXPECT_GE(difference(a, b), group.least)
                        << size.use << ": '" << chars[i] << "' and '" << chars[j] << "'\n"
                        << picture(a) << "\n" << picture(b);
                }
        }
    }
}

// The unlit regions inside a glyph that a fill from outside it does not reach.
int closedCounters(const Glyph& g) {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -x1, y2 = -y1;
    for (auto [x, y] : g) {
        x1 = std::min(x1, x), x2 = std::max(x2, x);
        y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    --x1, --y1, ++x2, ++y2;  // a frame of unlit pixels all round
    std::set<std::pair<int, int>> seen;
    auto fill = [&](int sx, int sy) {
        std::queue<std::pair<int, int>> todo;
        todo.push({sx, sy});
        seen.insert({sx, sy});
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const std::pair<int, int> next{x + dx, y + dy};
                if (next.first < x1 || next.first > x2 || next.second < y1 ||
                    next.second > y2 || g.count(next) || seen.count(next))
                    continue;
                seen.insert(next);
                todo.push(next);
            }
        }
    };
    fill(x1, y1);
    int counters = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (!g.count({x, y}) && !seen.count({x, y})) {
                ++counters;
                fill(x, y);
            }
    return counters;
}

TEST_F(TextScreen, CountersAreOpenOrClosedAsTheLettersHaveThem) {
    const std::map<char, int> counters{
        {'a', 1}, {'e', 1}, {'o', 1}, {'b', 1}, {'d', 1}, {'g', 1}, {'p', 1}, {'q', 1},
        {'8', 2}, {'0', 1}, {'6', 1}, {'9', 1}, {'A', 1}, {'B', 2}, {'D', 1}, {'O', 1},
        {'P', 1}, {'R', 1}, {'c', 0}, {'s', 0}, {'C', 0}, {'G', 0}, {'S', 0}, {'5', 0},
    };
    for (const auto& size : smallSizes) {
        size.style.use();
        for (auto [c, n] : counters) {
            const Glyph g = glyphOf(c);
            EXPECT_EQ(closedCounters(g), n) << size.use << ": '" << c << "'\n" << picture(g);
        }
    }
}

// Groups of touching pixels, diagonal neighbours included, from the top down.
std::vector<Glyph> pieces(Glyph g) {
    std::vector<Glyph> out;
    while (!g.empty()) {
        Glyph piece;
        std::vector<std::pair<int, int>> todo{*g.begin()};
        g.erase(g.begin());
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            piece.insert({x, y});
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (g.erase({x + dx, y + dy})) todo.push_back({x + dx, y + dy});
        }
        out.push_back(piece);
    }
    return out;
}

int top(const Glyph& g) {
    int y = 1 << 30;
    for (auto p : g) y = std::min(y, p.second);
    return y;
}

int bottom(const Glyph& g) {
    int y = -(1 << 30);
    for (auto p : g) y = std::max(y, p.second);
    return y;
}

// "!", "?", "i", "j", ";" and ":" are a mark and a dot with a gap between them, in every
// font and at every size the show draws them (the stroked fonts' "!" ends most of the
// slides' exclamations). The gap is at least a sixth of the glyph's height, so that the eye
// takes the two parts apart at a glance.
TEST_F(TextScreen, DotsStandApartFromTheirMarks) {
    struct Case {
        const char* use;
        Style style;
        const char* chars;
    };
    std::vector<Case> cases;
    for (const auto& size : smallSizes) cases.push_back({size.use, size.style, "!?ij;:"});
    const Case others[] = {
        {"headlines", headline, "!?"},
        {"wide triplex", {triplexFont, 0, 3, 4, 3, 4}, "!"},
        {"closing lines", {triplexFont, 0, 3, 4, 2, 4}, "!"},
        {"triplex slide", triplexSmall, "!"},
        {"title", title, "!?"},
        {"sans serif slides", sansSlide, "!?"},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    for (const auto& c : cases) {
        c.style.use();
        for (const char* ch = c.chars; *ch; ++ch) {
            const Glyph g = glyphOf(*ch);
            const auto parts = pieces(g);
            ASSERT_EQ(parts.size(), 2u) << c.use << ": '" << *ch << "'\n" << picture(g);
            const bool markFirst = top(parts[0]) < top(parts[1]);
            const Glyph& upper = parts[markFirst ? 0 : 1];
            const Glyph& lower = parts[markFirst ? 1 : 0];
            const int height = bottom(g) - top(g) + 1;
            EXPECT_GE(top(lower) - bottom(upper) - 1, std::max(1, height / 6))
                << c.use << ": '" << *ch << "'\n" << picture(g);
        }
    }
}

// The credits' address, at its place and size, stands on rows 22 to 29, above the box that
// starts at row 30, and ends inside the box's right edge at x = 580, on every adapter.
TEST_F(TextScreen, TheCreditsAddressFitsAboveItsBoxInEveryMode) {
    struct Mode {
        int adapter, driver, mode;
    };
    const Mode modes[] = {
        {cga, cga, cgaHi},           {mcga, mcga, mcgaMed},
        {ega, ega, egaLo},           {ega64, ega64, ega64Lo},
        {egaMono, egaMono, egaMonoHi}, {hercMono, hercMono, hercMonoHi},
        {att400, att400, att400Med}, {vga, vga, vgaLo},
        {pc3270, pc3270, pc3270Hi},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.driver);
        closeGraph();
        setAdapter(m.adapter);
        open(m.driver, m.mode);
        setTextStyle(smallFont, horizDir, 0);
        setUserCharSize(8, 4, 3, 4);
        const Pixels p = drawn(194, 22, "Post Box 1187, 4410 Fenwick Falls");
        ASSERT_FALSE(p.empty());
        EXPECT_GE(p.top(), 22) << where(p);
        EXPECT_LE(p.bottom(), 29) << where(p);
        EXPECT_GE(p.left(), 194) << where(p);
        EXPECT_LE(p.right(), 580) << where(p);
    }
}

// The key boxes' words: inside the frame (x from left + 1 to left + 69, rows 181 to 198),
// with a free row above its bottom edge and between the two lines.
TEST_F(TextScreen, KeyBoxWordsSitInsideTheirFrames) {
    struct Box {
        int left;
        const char* upper;
        const char* lower;
    };
    keyBox.use();
    for (const Box& box : {Box{10, "Press", "Key, or"}, Box{559, "ESC To", "Quit"}}) {
        SCOPED_TRACE(box.upper);
        const Pixels upper = drawn(box.left + 5, 182, box.upper);
        const Pixels lower = drawn(box.left + 5, 190, box.lower);
        for (const Pixels& p : {upper, lower}) {
            ASSERT_FALSE(p.empty());
            EXPECT_GE(p.left(), box.left + 2) << where(p);
            EXPECT_LE(p.right(), box.left + 68) << where(p);
            EXPECT_GE(p.top(), 181) << where(p);
            EXPECT_LE(p.bottom(), 197) << where(p);
        }
        EXPECT_FALSE(texttest::touch(upper, lower)) << where(upper) << " and " << where(lower);
    }
}

// Neighbours in a word stand apart: no character touches the next, so that a full stop or
// a comma never merges with the letter before it, nor "r" with "t".
TEST_F(TextScreen, NeighbouringCharactersDoNotTouch) {
    const std::string chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?'$%";
    for (const auto& size : smallSizes) {
        size.style.use();
        std::map<char, Glyph> glyphs;
        for (char c : chars) glyphs[c] = glyphOf(c);
        for (char a : chars) {
            const char first[] = {a, 0};
            const int shift = textWidth(first);
            for (char b : chars) {
                bool touching = false;
                for (auto [x, y] : glyphs[a])
                    for (int dx = -1; dx <= 1 && !touching; ++dx)
                        for (int dy = -1; dy <= 1 && !touching; ++dy)
                            touching = glyphs[b].count({x - shift + dx, y + dy}) > 0;
                EXPECT_FALSE(touching) << size.use << ": \"" << a << b << "\"";
            }
        }
    }
}

}  // namespace
