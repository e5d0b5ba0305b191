/*
 * Parses Hershey font text into glyphs with side bounds and strokes. joinLines takes out the line
 * breaks and notes where each line began; parseHershey then walks those starts, skipping the ones
 * inside the record just read. A glyph is known only by its place in the returned list.
 */
#include "platform/fonts/tool/hershey.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fontbuild {

namespace {

constexpr int origin = 'R';

// The text with line breaks removed, so that continued glyphs read as one record; each
// record starts where a line starts, which we keep as the list of record starts.
struct Joined {
    std::string text;
    std::vector<std::size_t> lineStarts;
};

Joined joinLines(std::string_view text) {
    Joined joined;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        joined.lineStarts.push_back(joined.text.size());
        joined.text += line;
        pos = end + 1;
    }
    return joined;
}

int number(std::string_view field, const char* what) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be a number after its leading blanks: "12 " and an all-blank field are
    // refused. A minus sign gets through, so parseHershey checks the count's range itself.
    if (ec != std::errc{} || ptr != field.data() + field.size())
        throw std::runtime_error(std::string("Hershey data: bad ") + what);
    return value;
}

}  // namespace

std::vector<HersheyGlyph> parseHershey(std::string_view text) {
    const Joined joined = joinLines(text);
    std::string_view all = joined.text;
    std::vector<HersheyGlyph> glyphs;
    std::size_t pos = 0;
    for (auto start : joined.lineStarts) {
        if (start < pos) continue;  // a continuation line of the previous glyph
        pos = start;
        // Blank lines at the end of the text are no record.
        if (all.substr(pos).find_first_not_of(' ') == std::string_view::npos) break;
        if (pos + 8 > all.size()) throw std::runtime_error("Hershey data: short record");
        // Read only to check the field; the value is dropped.
        number(all.substr(pos, 5), "glyph number");
        const int count = number(all.substr(pos + 5, 3), "vertex count");
        pos += 8;
        // The count includes the pair of side bounds, so a glyph without strokes has 1 and less is
        // refused.
        if (count < 1 || pos + 2 * std::size_t(count) > all.size())
            throw std::runtime_error("Hershey data: truncated glyph");
        HersheyGlyph glyph;
        // Coordinates are distances from 'R'. In "    0  6MXQZTZ RQ[T[" the six pairs start with
        // MX, left -5 and right 6; QZ is the point (-1, 8), and " R" lifts the pen between two
        // strokes of two points.
        glyph.left = all[pos] - origin;
        glyph.right = all[pos + 1] - origin;
        std::vector<HersheyPoint> stroke;
        for (int i = 1; i < count; ++i) {
            const char a = all[pos + 2 * i];
            const char b = all[pos + 2 * i + 1];
            if (a == ' ' && b == 'R') {
                // Pen lifts in a row add no empty stroke. After the move, clear() puts the vector
                // back into a known state.
                if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
                stroke.clear();
            } else {
                stroke.push_back({a - origin, b - origin});
            }
        }
        if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
        pos += 2 * std::size_t(count);
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

std::vector<HersheyGlyph> readHershey(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    // An empty file ends as an empty list of glyphs, not as an error.
    text << in.rdbuf();
    return parseHershey(text.str());
}

}  // namespace fontbuild
