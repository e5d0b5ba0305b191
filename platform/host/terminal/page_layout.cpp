#include "platform/host/terminal/page_layout.h"

#include <algorithm>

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

}  // namespace platform::terminal
