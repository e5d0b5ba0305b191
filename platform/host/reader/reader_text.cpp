#include "platform/host/reader/reader_text.h"

#include <algorithm>

namespace platform::reader {
namespace {

// Two lines at the same left edge are one block when the lower is at most this many pixels
// below the upper (the lesson's lines are 8 to 16 apart, its texts
// that are not one block further: its staircase's labels at one edge are 20 apart).
constexpr int blockLineGap = 16;
// Texts whose tops are at most this far apart are on one line, read left to right: a larger
// size's top is higher (the lesson's lines are at least 8 apart).
constexpr int sameLineSlack = 3;

bool isLetter(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0x80 && c <= 0x9A) ||                            // accented Latin letters
           (c >= 0xA0 && c <= 0xA5) || (c >= 0xE0 && c <= 0xEB);  // more of them, Greek
}

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// What a text phase's page draws with rather than writes: shading, frames, blocks.
bool isDrawing(std::uint8_t c) { return c == 0 || (c >= 0xB0 && c <= 0xDF) || c == 0xFE; }

bool hasWords(std::string_view cp437) {
    return std::any_of(cp437.begin(), cp437.end(), [](char c) {
        return isLetter(std::uint8_t(c)) || isDigit(std::uint8_t(c));
    });
}

bool isYear(std::string_view word) {
    return word.size() == 4 &&
           std::all_of(word.begin(), word.end(), [](char c) { return isDigit(std::uint8_t(c)); });
}

// A line in UTF-8: its words one blank apart, and a lone C before a year (the picture circles
// it) made "©".
std::string readLine(std::string_view cp437) {
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < cp437.size();) {
        if (cp437[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(cp437.find(' ', i), cp437.size());
        words.push_back(cp437.substr(i, end - i));
        i = end;
    }
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        const bool mark = words[i] == "C" || words[i] == "(C)" || words[i] == "(c)";
        out += mark && i + 1 < words.size() && isYear(words[i + 1]) ? "\u00a9"
                                                                    : cp437::toUtf8(words[i]);
    }
    return out;
}

// The lines of a block as one text; a word a hyphen split at a line's end joined again.
std::string joinLines(std::span<const std::string> lines) {
    std::string out;
    for (const std::string& line : lines) {
        const bool split = out.size() >= 2 && out.back() == '-' &&
                           isLetter(std::uint8_t(out[out.size() - 2])) && !line.empty() &&
                           line.front() >= 'a' && line.front() <= 'z';
        if (split)
            out.pop_back();
        else if (!out.empty())
            out += ' ';
        out += line;
    }
    return out;
}

}  // namespace

void ScreenTexts::drawn(int x, int y, std::string_view cp437) {
    if (fresh_) drawn_.clear();
    fresh_ = false;
    changed_ = true;
    // A text drawn over another at the same place replaces it.
    const auto same = std::find_if(drawn_.begin(), drawn_.end(),
                                   [&](const Drawn& d) { return d.x == x && d.y == y; });
    if (same != drawn_.end()) drawn_.erase(same);
    drawn_.push_back({x, y, std::string(cp437)});
}

std::optional<std::vector<std::string>> ScreenTexts::takeChanged() {
    if (!changed_) return std::nullopt;
    changed_ = false;
    return blocks();
}

std::vector<std::string> ScreenTexts::blocks() const {
    std::vector<const Drawn*> texts;
    for (const Drawn& d : drawn_)
        if (hasWords(d.cp437)) texts.push_back(&d);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const Drawn* a, const Drawn* b) { return a->y < b->y; });
    // Lines top to bottom (their number and top), each one's texts left to right.
    struct Placed {
        int line, top;
        const Drawn* text;
    };
    std::vector<Placed> placed;
    for (const Drawn* d : texts) {
        if (placed.empty() || d->y - placed.back().top > sameLineSlack)
            placed.push_back({placed.empty() ? 0 : placed.back().line + 1, d->y, d});
        else
            placed.push_back({placed.back().line, placed.back().top, d});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.line != b.line ? a.line < b.line : a.text->x < b.text->x;
    });
    // Each text ends the block whose last line is just above it at its left edge, or starts
    // one; the blocks are in the order of their first lines.
    struct Block {
        int x, lastY;
        std::vector<std::string> lines;
    };
    std::vector<Block> found;
    for (const Placed& p : placed) {
        const Drawn& d = *p.text;
        const auto above = std::find_if(found.begin(), found.end(), [&](const Block& b) {
            return b.x == d.x && d.y > b.lastY && d.y - b.lastY <= blockLineGap;
        });
        if (above != found.end()) {
            above->lastY = d.y;
            above->lines.push_back(readLine(d.cp437));
        } else {
            found.push_back({d.x, d.y, {readLine(d.cp437)}});
        }
    }
    std::vector<std::string> out;
    for (const Block& b : found) out.push_back(joinLines(b.lines));
    return out;
}

std::vector<std::string> pageBlocks(const TextScreen& screen) {
    std::vector<std::string> out;
    std::vector<std::string> lines;
    const auto endBlock = [&] {
        if (!lines.empty()) out.push_back(joinLines(lines));
        lines.clear();
    };
    for (int y = 0; y < screen.rows; ++y) {
        std::string row;
        for (int x = 0; x < screen.columns; ++x) {
            const auto c = screen.page[std::size_t(y * screen.columns + x) * 2];
            row += isDrawing(c) ? ' ' : char(c);
        }
        const std::string line = readLine(row);
        if (line.empty())
            endBlock();
        else
            lines.push_back(line);
    }
    endBlock();
    return out;
}

std::string joined(std::span<const std::string> blocks) {
    std::string out;
    for (const std::string& b : blocks) out += (out.empty() ? "" : " ") + b;
    return out;
}

}  // namespace platform::reader
