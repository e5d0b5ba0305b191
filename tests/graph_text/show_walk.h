#pragma once

// The whole show run in-process once for a test suite, with every text it draws and every
// rectangle it erases, in order: for the tests that check the texts the real show draws.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/graph/graph_testing.h"
#include "tests/graph_text/text_fixture.h"

namespace texttest {

// A text as the show drew it: the kit's text state at the call, its place and its string,
// and how many erases came before it.
struct ShownText {
    graph::TextSettings settings;
    graph::detail::CharScale userSize;
    int x, y;
    std::string text;
    std::size_t erasesBefore;

    void useStyle() const;  // the text style it was drawn in
};

// Every text and erase of the show, in order.
struct ShowWalkRecord final : public graph::EraseObserver {
    std::vector<ShownText> texts;
    std::vector<Rect> erases;
    void erased(int x1, int y1, int x2, int y2) override { erases.push_back({x1, y1, x2, y2}); }
};

// The whole show run in-process. The early-exit dialog is opened and refused once, on the
// key that stops the orbit, where no text is under it; the screen going back to text mode at
// the end takes what is still up.
ShowWalkRecord walkTheShow();

std::string describe(const ShownText& t);
std::string describe(const Rect& r);

// Each text of the walk with its ink, and the erase that removes it: the first later erase
// that covers its origin or reaches its ink (none: the number of erases).
struct WalkedText {
    const ShownText* shown;
    Pixels ink;
    std::size_t erasedBy;
};

class ShowWalk : public TextScreen {
protected:
    static void SetUpTestSuite() { record = std::make_unique<ShowWalkRecord>(walkTheShow()); }
    static void TearDownTestSuite() { record.reset(); }

    // The walk's texts, drawn again one by one on the test's screen for their ink.
    static std::vector<WalkedText> texts();

    static inline std::unique_ptr<ShowWalkRecord> record;
};

}  // namespace texttest
