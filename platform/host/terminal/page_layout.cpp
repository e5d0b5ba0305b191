#include "platform/host/terminal/page_layout.h"

#include <algorithm>
#include <string_view>

namespace platform::terminal {

PageLayout layoutPage(int termColumns, int termRows, int pageColumns, int pageRows, int cursorRow) {
    PageLayout l;
    l.fits = termColumns >= minColumns && termRows >= minRows;
    if (!l.fits) return l;
    l.rows = std::min(pageRows, termRows);
    l.left = (termColumns - pageColumns) / 2;
    l.top = (termRows - l.rows) / 2;
    // Scroll only as far as needed to keep the cursor's row on the terminal.
    l.firstRow = std::clamp(cursorRow - l.rows + 1, 0, pageRows - l.rows);
    return l;
}

namespace {

constexpr char keepTogether = '\x01';  // a space that does not break

std::string size(int columns, int rows) {
    return std::to_string(columns) + keepTogether + 'x' + keepTogether + std::to_string(rows);
}

// `text` in lines of at most `width`, broken at spaces; a word longer than the line is cut.
void wrap(std::string_view text, int width, std::vector<std::string>& lines) {
    const auto w = std::size_t(std::max(width, 1));
    std::string line;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.size() + 1 + word.size() > w) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        for (; line.size() + word.size() > w; word.remove_prefix(w - line.size())) {
            line += word.substr(0, w - line.size());
            lines.push_back(std::move(line));
            line.clear();
        }
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> enlargeRequest(int termColumns, int termRows) {
    std::vector<std::string> lines;
    wrap("Please make the terminal at least " + size(minColumns, minRows) + ".", termColumns,
         lines);
    wrap("It is " + size(termColumns, termRows) + " now.", termColumns, lines);
    for (std::string& l : lines) std::replace(l.begin(), l.end(), keepTogether, ' ');
    return lines;
}

}  // namespace platform::terminal
