/*
 * Checks by tables of literal cases how a text page is placed on a terminal of a given size, and
 * how the message asking for a larger terminal is wrapped. Both functions are called with plain
 * numbers, so no terminal is needed.
 */
#include "platform/host/terminal/terminal_testing.h"

#include <gtest/gtest.h>

namespace {

using platform::terminal::enlargeRequest;
using platform::terminal::layoutPage;
using platform::terminal::PageLayout;

TEST(PageLayout, WhereThePageGoes) {
    struct Case {
        const char* what;
        int termCols, termRows, pageCols, pageRows, cursorRow;
        // In order: whether the page can be shown, the left and top margins, the first page row
        // shown, and the number of rows shown. A refused layout is zero throughout.
        PageLayout layout;
    };
    // Margins are half the spare space, rounded down: 30 rows for 25 leave 5, so the top margin is
    // 2. A 50-row page on 30 rows scrolls just enough to keep the cursor, counted from 0, on the
    // last visible row: 40 - 29 = 11.
    const Case cases[] = {
        {"exact fit", 80, 25, 80, 25, 0, {true, 0, 0, 0, 25}},
        {"centred on a larger terminal", 100, 30, 80, 25, 3, {true, 10, 2, 0, 25}},
        {"40 columns centred", 80, 25, 40, 25, 0, {true, 20, 0, 0, 25}},
        {"50 rows on a tall terminal", 80, 60, 80, 50, 49, {true, 0, 5, 0, 50}},
        {"50 rows, cursor near the top", 80, 30, 80, 50, 10, {true, 0, 0, 0, 30}},
        {"50 rows, cursor low: scrolled", 80, 30, 80, 50, 40, {true, 0, 0, 11, 30}},
        {"50 rows, cursor on the last row", 80, 30, 80, 50, 49, {true, 0, 0, 20, 30}},
        {"too narrow", 79, 40, 80, 25, 0, {false, 0, 0, 0, 0}},
        {"too short", 120, 24, 80, 25, 0, {false, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutPage(c.termCols, c.termRows, c.pageCols, c.pageRows, c.cursorRow), c.layout)
            << c.what;
}

// The request wraps at spaces within the terminal's width and never splits a size; a word
// wider than the terminal is cut.
TEST(PageLayout, TheRequestWrapsWithinTheWidth) {
    using Lines = std::vector<std::string>;
    struct Case {
        // The height only appears in the message's text; it does not limit the lines, so 14 x 3
        // still yields six.
        int cols, rows;
        Lines lines;
    };
    // At 40 columns "80" alone would fit after "least", but the whole size would make 42
    // characters, so it moves down together. At 6 columns "terminal" is cut, and its remainder
    // "al" shares a line with "at".
    const Case cases[] = {
        {79, 24, {"Please make the terminal at least 80 x 25.", "It is 79 x 24 now."}},
        {40, 10, {"Please make the terminal at least", "80 x 25.", "It is 40 x 10 now."}},
        {20, 10, {"Please make the", "terminal at least", "80 x 25.", "It is 20 x 10 now."}},
        {14, 3, {"Please make", "the terminal", "at least", "80 x 25.", "It is 14 x 3", "now."}},
        {6,
         3,
         {"Please", "make", "the", "termin", "al at", "least", "80 x 2", "5.", "It is", "6 x 3",
          "now."}},
    };
    for (const Case& c : cases) EXPECT_EQ(enlargeRequest(c.cols, c.rows), c.lines) << c.cols;
}

}  // namespace
