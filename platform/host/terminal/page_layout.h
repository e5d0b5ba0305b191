#pragma once

namespace platform::terminal {

// The smallest terminal the installer's 80x25 screens need.
constexpr int minColumns = 80;
constexpr int minRows = 25;

// Where the console's page goes on a terminal of `termColumns` x `termRows`: centred, and for
// a page taller than the terminal (the 50-row mode) the rows around the cursor.
struct PageLayout {
    bool fits = false;      // false: show the request to enlarge the terminal instead
    int left = 0, top = 0;  // terminal cell of the first page cell shown
    int firstRow = 0;       // first page row shown
    int rows = 0;           // page rows shown

    bool operator==(const PageLayout&) const = default;
};

PageLayout layoutPage(int termColumns, int termRows, int pageColumns, int pageRows, int cursorRow);

}  // namespace platform::terminal
