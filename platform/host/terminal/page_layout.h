#pragma once

#include <string>
#include <vector>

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

// The request to enlarge a terminal of `termColumns` x `termRows`, in lines of at most
// `termColumns`: each sentence wrapped at its spaces, a size ("80 x 25") never split.
std::vector<std::string> enlargeRequest(int termColumns, int termRows);

}  // namespace platform::terminal
