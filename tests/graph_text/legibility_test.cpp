// Every character reads as itself at the sizes the show draws it at, in every stroked font:
// the characters a reader confuses first differ in enough pixels, counters stay open or
// closed, the marks of "!" and "?" stand apart from their dots, no two characters of a text
// that the show draws touch, and the small texts fit their boxes.
#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/graph_text/show_walk.h"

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
    {"key boxes", keyBox},                             // 3/2 x 3/4
    {"credits' address", {smallFont, 0, 8, 4, 3, 4}},  // 2 x 3/4
    {"rights notice", {smallFont, 0, 3, 2, 17, 16}},   // 3/2 x 17/16
    {"slides' body text", body},                       // 3/2 x 5/4
    {"exit dialog", dialog},                           // size 6: 3/2 x 3/2
    {"why bother", {smallFont, 0, 19, 10, 3, 2}},      // 19/10 x 3/2
    {"maker's name", {smallFont, 0, 9, 4, 3, 2}},      // 9/4 x 3/2
};

// Every size at which the show draws triplex in its small sizes' design of our own...
const ShowSize triplexSmallSizes[] = {
    {"triplex headlines", headline},  // size 2
    {"triplex closing slide", {triplexFont, 0, 3, 4, 2, 4}},
    {"triplex third slide's body", triplexSmall},  // 5/8 x 3/8
};

// ... sans serif where its lower case is ours...
const ShowSize sansSerifSmallSizes[] = {
    {"sans serif programming slides", sansSlide},  // 11/16 x 9/16
};

// ... and the Hershey faces, triplex and sans serif.
const ShowSize hersheySizes[] = {
    {"triplex third slide's capitals", {triplexFont, 0, 3, 4, 3, 4}},
    {"sans serif title", title},  // 2 x 2/3
};

template <class... Lists>
std::vector<ShowSize> sizesOf(const Lists&... lists) {
    std::vector<ShowSize> sizes;
    (sizes.insert(sizes.end(), std::begin(lists), std::end(lists)), ...);
    return sizes;
}

// For the checks that hold in every font.
std::vector<ShowSize> allSizes() {
    return sizesOf(smallSizes, triplexSmallSizes, sansSerifSmallSizes, hersheySizes);
}

// A glyph's lit pixels, relative to where it was drawn.
using Glyph = std::set<std::pair<int, int>>;

constexpr int originX = 40, originY = 40;

// The lit pixels of the screen within `reach` of the origin: every glyph of the show fits.
constexpr int reach = 40;

Glyph glyphOf(char c) {
    const char text[] = {c, 0};
    clearDevice();
    setColor(15);
    outTextXY(originX, originY, text);
    Glyph g;
    for (int y = originY - reach; y <= originY + reach; ++y)
        for (int x = originX - reach; x <= originX + 2 * reach; ++x)
            if (getPixel(x, y) != 0) g.insert({x - originX, y - originY});
    return g;
}

int width(const Glyph& g) {
    int x1 = 1 << 30, x2 = -x1;
    for (auto p : g) x1 = std::min(x1, p.first), x2 = std::max(x2, p.first);
    return g.empty() ? 0 : x2 - x1 + 1;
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
    {"sa85", 3}, {"aoec", 3}, {"!li1", 3}, {",.;", 2}, {"hnb", 3}, {"uvy", 3}, {"mw", 3},
    {"CGO", 3},  {"s8B", 3},  {"O0", 3},   {"Il1", 3}, {"gq", 3},  {"bu", 3},
};

TEST_F(TextScreen, ConfusableCharactersDifferAtEverySizeTheShowUses) {
    for (const auto& size : allSizes()) {
        size.style.use();
        for (const auto& group : confusable) {
            const std::string chars = group.chars;
            for (std::size_t i = 0; i < chars.size(); ++i)
                for (std::size_t j = i + 1; j < chars.size(); ++j) {
                    const Glyph a = glyphOf(chars[i]), b = glyphOf(chars[j]);
                    EXPECT_GE(difference(a, b), group.least)
                        << size.use << ": '" << chars[i] << "' and '" << chars[j] << "'\n"
                        << picture(a) << "\n"
                        << picture(b);
                }
        }
    }
}

// The unlit regions inside a glyph that a fill from outside it does not reach.
std::vector<Glyph> closedCounters(const Glyph& g) {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -x1, y2 = -y1;
    for (auto [x, y] : g) {
        x1 = std::min(x1, x), x2 = std::max(x2, x);
        y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    --x1, --y1, ++x2, ++y2;  // a frame of unlit pixels all round
    std::set<std::pair<int, int>> seen;
    auto fill = [&](int sx, int sy) {
        Glyph region{{sx, sy}};
        std::queue<std::pair<int, int>> todo;
        todo.push({sx, sy});
        seen.insert({sx, sy});
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const std::pair<int, int> next{x + dx, y + dy};
                if (next.first < x1 || next.first > x2 || next.second < y1 || next.second > y2 ||
                    g.count(next) || seen.count(next))
                    continue;
                seen.insert(next);
                region.insert(next);
                todo.push(next);
            }
        }
        return region;
    };
    fill(x1, y1);
    std::vector<Glyph> counters;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (!g.count({x, y}) && !seen.count({x, y})) counters.push_back(fill(x, y));
    return counters;
}

TEST_F(TextScreen, CountersAreOpenOrClosedAsTheLettersHaveThem) {
    struct Count {
        std::size_t least, most;
        Count(std::size_t n) : least(n), most(n) {}
        Count(std::size_t l, std::size_t m) : least(l), most(m) {}
    };
    // "g" has one storey or two.
    const std::map<char, Count> counters{
        {'a', 1}, {'e', 1}, {'o', 1}, {'b', 1}, {'d', 1}, {'g', {1, 2}}, {'p', 1}, {'q', 1},
        {'8', 2}, {'0', 1}, {'6', 1}, {'9', 1}, {'A', 1}, {'B', 2},      {'D', 1}, {'O', 1},
        {'P', 1}, {'R', 1}, {'c', 0}, {'s', 0}, {'C', 0}, {'G', 0},      {'S', 0}, {'5', 0},
    };
    for (const auto& size : allSizes()) {
        size.style.use();
        for (const auto& [c, n] : counters) {
            const Glyph g = glyphOf(c);
            const std::size_t found = closedCounters(g).size();
            EXPECT_TRUE(found >= n.least && found <= n.most)
                << size.use << ": '" << c << "' has " << found << "\n"
                << picture(g);
        }
    }
}

int topOf(const std::vector<Glyph>& regions) {
    int y = 1 << 30;
    for (const auto& r : regions)
        for (auto p : r) y = std::min(y, p.second);
    return y;
}

// "a" is no "o": its bowl is closed below an open top, so its counter starts lower than o's.
TEST_F(TextScreen, TheBowlOfAStandsBelowAnOpenTop) {
    for (const auto& size : allSizes()) {
        size.style.use();
        const Glyph a = glyphOf('a'), o = glyphOf('o');
        const auto inA = closedCounters(a), inO = closedCounters(o);
        ASSERT_FALSE(inA.empty() || inO.empty()) << size.use;
        EXPECT_GT(topOf(inA), topOf(inO)) << size.use << "\n" << picture(a) << "\n" << picture(o);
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
                    if (g.erase({x + dx, y + dy})) todo.emplace_back(x + dx, y + dy);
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

// The sans serif at the programming slides' size, where its lower case is our own: "W" is no
// "V" beside "l" (its middle strokes meet below the top, where only the two outer strokes
// start), and "g" is no "q": its tail turns back up at its end, a hook and not a foot, where
// the stem of "q" runs straight down.
TEST_F(TextScreen, TheSmallSansSerifsWAndGReadAsThemselves) {
    sansSlide.use();
    const Glyph w = glyphOf('W');
    int runs = 0;
    for (int x = -reach; x <= 2 * reach; ++x)
        runs += w.count({x, top(w)}) && !w.count({x - 1, top(w)});
    EXPECT_EQ(runs, 2) << picture(w);

    const int baseline = bottom(glyphOf('n'));
    const Glyph g = glyphOf('g'), q = glyphOf('q');
    std::pair<int, int> tailEnd{1 << 30, 0};  // the leftmost pixel below the baseline
    std::set<int> qColumns;
    for (auto [x, y] : g)
        if (y > baseline && x < tailEnd.first) tailEnd = {x, y};
    for (auto [x, y] : q)
        if (y > baseline) qColumns.insert(x);
    EXPECT_LT(tailEnd.second, bottom(g)) << picture(g);
    EXPECT_EQ(qColumns.size(), 1u) << picture(q);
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
    for (const auto& size : allSizes()) cases.push_back({size.use, size.style, "!?ij;:"});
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
                << c.use << ": '" << *ch << "'\n"
                << picture(g);
        }
    }
}

// The capital I is a bar with caps, or with serifs in a serif font, so that "If" never reads
// "lf"; the capital O is round and wider than the digit 0.
TEST_F(TextScreen, TheCapitalIHasItsCapsAndTheCapitalOIsWiderThanZero) {
    for (const auto& size : allSizes()) {
        size.style.use();
        const Glyph i = glyphOf('I');
        std::map<int, int> rowWidths;
        for (auto [x, y] : i) ++rowWidths[y];
        ASSERT_GE(rowWidths.size(), 3u) << size.use << "\n" << picture(i);
        const int middle = rowWidths[(top(i) + bottom(i)) / 2];
        EXPECT_GT(rowWidths[top(i)], middle) << size.use << "\n" << picture(i);
        EXPECT_GT(rowWidths[bottom(i)], middle) << size.use << "\n" << picture(i);
        const Glyph o = glyphOf('O'), zero = glyphOf('0');
        EXPECT_GT(width(o), width(zero)) << size.use << "\n" << picture(o) << "\n" << picture(zero);
    }
}

// At 4:3 a pixel of the show's 640 x 200 picture is 2.4 times as tall as it is wide. A full
// stop seen there is a dot, at most a square of pixels as a console font's, and not a
// comma's tick.
TEST_F(TextScreen, AFullStopIsADotAtFourToThree) {
    for (const auto& size : allSizes()) {
        size.style.use();
        const Glyph dot = glyphOf('.');
        ASSERT_FALSE(dot.empty()) << size.use;
        EXPECT_LE(bottom(dot) - top(dot) + 1, width(dot)) << size.use << "\n" << picture(dot);
    }
}

// A decimal point ends on the digits' last row, where a reader looks for it, and not a row
// above as a middle dot: "8.5%" and "$1075.89" read as figures. A comma's tail reaches below
// that row, so that "card," is no "card." at a glance.
TEST_F(TextScreen, FullStopsStandOnTheDigitsBaselineAndCommasGoBelowIt) {
    for (const auto& size : allSizes()) {
        size.style.use();
        const Glyph dot = glyphOf('.'), comma = glyphOf(',');
        ASSERT_FALSE(dot.empty() || comma.empty()) << size.use;
        for (char digit = '0'; digit <= '9'; ++digit) {
            const Glyph g = glyphOf(digit);
            EXPECT_EQ(bottom(dot), bottom(g)) << size.use << ": '.' and '" << digit << "'\n"
                                              << picture(dot) << "\n"
                                              << picture(g);
        }
        EXPECT_GT(bottom(comma), bottom(glyphOf('0'))) << size.use << "\n" << picture(comma);
    }
}

// The credits' address, at its place and size, stands on rows 22 to 28, a free row above the
// box that starts at row 30, and ends inside the box's right edge at x = 580, on every
// adapter. It has no descender, and no comma: the comma's tail would take the free row.
TEST_F(TextScreen, TheCreditsAddressFitsAboveItsBoxInEveryMode) {
    struct Mode {
        int adapter, driver, mode;
    };
    const Mode modes[] = {
        {cga, cga, cgaHi},
        {mcga, mcga, mcgaMed},
        {ega, ega, egaLo},
        {ega64, ega64, ega64Lo},
        {egaMono, egaMono, egaMonoHi},
        {hercMono, hercMono, hercMonoHi},
        {att400, att400, att400Med},
        {vga, vga, vgaLo},
        {pc3270, pc3270, pc3270Hi},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.driver);
        closeGraph();
        setAdapter(m.adapter);
        open(m.driver, m.mode);
        setTextStyle(smallFont, horizDir, 0);
        setUserCharSize(8, 4, 3, 4);
        const Pixels p = drawn(194, 22, "Post Box 1187  4410 Fenwick Falls");
        ASSERT_FALSE(p.empty());
        EXPECT_GE(p.top(), 22) << where(p);
        EXPECT_LE(p.bottom(), 28) << where(p);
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
// a comma never merges with the letter before it, nor "r" with "t". Every pair in our own
// designs, and every pair with one of our characters where the sans serif mixes ours with
// the face's; Hershey's faces on the texts that the show draws (below).
TEST_F(TextScreen, NeighbouringCharactersDoNotTouch) {
    const std::string chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?'$%";
    struct Design {
        std::vector<ShowSize> sizes;
        std::string ours;
    };
    const Design designs[] = {{sizesOf(smallSizes, triplexSmallSizes), chars},
                              {sizesOf(sansSerifSmallSizes), "Wabcdefghijklmnopqrstuvwxyz"}};
    for (const auto& design : designs)
        for (const auto& size : design.sizes) {
            size.style.use();
            std::map<char, Glyph> glyphs;
            for (char c : chars) glyphs[c] = glyphOf(c);
            for (char a : chars) {
                const char first[] = {a, 0};
                const int shift = textWidth(first);
                for (char b : chars) {
                    if (design.ours.find(a) == std::string::npos &&
                        design.ours.find(b) == std::string::npos)
                        continue;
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

// No character of a text that the show draws touches another of that text, diagonal
// neighbours included: each character's pixels, where the text puts it, against the pixels of
// the characters after it.
class ShownTextsAreLegible : public texttest::ShowWalk {};

TEST_F(ShownTextsAreLegible, NoTwoCharactersOfAShownTextTouch) {
    // A character in a style: the key of the glyphs drawn so far.
    struct StyledChar {
        int font, charSize, multX, divX, multY, divY;
        char c;
        // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=>
        auto operator<=>(const StyledChar&) const = default;
    };
    std::map<StyledChar, Glyph> glyphs;  // each drawn once, at the origin
    for (const auto& shown : record->texts) {
        ASSERT_EQ(shown.settings.direction, horizDir) << texttest::describe(shown);
        shown.useStyle();
        const auto& u = shown.userSize;
        std::vector<std::pair<int, const Glyph*>> placed;  // each character's left and pixels
        std::string before;
        for (char c : shown.text) {
            const StyledChar key{
                shown.settings.font, shown.settings.charSize, u.multX, u.divX, u.multY, u.divY, c};
            auto found = glyphs.find(key);
            if (found == glyphs.end()) found = glyphs.emplace(key, glyphOf(c)).first;
            placed.emplace_back(textWidth(before), &found->second);
            before += c;
        }
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const int shift = placed[j].first - placed[i].first;
                bool touching = false;
                for (auto [x, y] : *placed[j].second)
                    for (int dx = -1; dx <= 1 && !touching; ++dx)
                        for (int dy = -1; dy <= 1 && !touching; ++dy)
                            touching = placed[i].second->count({x + shift + dx, y + dy}) > 0;
                EXPECT_FALSE(touching) << texttest::describe(shown) << ": '" << shown.text[i]
                                       << "' and '" << shown.text[j] << "'";
            }
    }
}

}  // namespace
