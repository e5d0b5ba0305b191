// The text console's semantics, as tables of cases on small windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/host/host.h"
#include "scripted_host.h"
#include "test_machine.h"

namespace {

using platform::TextScreen;
namespace textmode = platform::textmode;

// Records what the console tells the host; keys are pushed by the test.
using RecordingHost = testsupport::ScriptedHost;

// Each test gets a machine on a scripted host and a console started in 80x25 colour. Tests drive
// the console through its 1-based calls, then compare the cells, cursor and window edges in the
// 0-based screen record, or what the host recorded. The helpers convert between the two counts,
// and fillPage puts down a known background so that a cell touched by mistake shows up.
class Console : public ::testing::Test {
protected:
    RecordingHost* rec = nullptr;
    void SetUp() override {
        auto h = std::make_unique<RecordingHost>();
        // Taken before the move, which leaves h empty. The machine owns the host from then on, so
        // rec is only a borrowed pointer.
        rec = h.get();
        testsupport::startMachine(std::move(h));
        console::start(textmode::c80);
    }
    void TearDown() override { testsupport::stopMachine(); }

    static TextScreen& s() { return console::screen(); }
    // Characters of screen row y (1-based), columns x1..x2 (1-based, inclusive).
    static std::string row(int y, int x1 = 1, int x2 = 80) {
        std::string r;
        // Both counts drop by one here: row(5, 10, 14) reads cells 9 to 13 of screen row 4.
        for (int x = x1; x <= x2; ++x) r += char(s().charAt(x - 1, y - 1));
        return r;
    }
    static std::uint8_t attrAt(int x, int y) { return s().attrAt(x - 1, y - 1); }
    // Fills the whole page with one character, attribute 07h.
    static void fillPage(char c) {
        // Writes the cells directly, so the cursor, the window, the current attribute and the
        // host's recorded output stay as they were.
        for (int y = 0; y < s().rows; ++y)
            for (int x = 0; x < s().columns; ++x) {
                s().charAt(x, y) = std::uint8_t(c);
                s().attrAt(x, y) = 0x07;
            }
    }
};

TEST_F(Console, StartTakesTheNormalAttributeFromTheCellUnderTheCursorWithoutBlink) {
    struct Case {
        int mode;
        int cursorX, cursorY;
        std::uint8_t cellAttr;
        int expectMode, columns, rows;
        std::uint8_t expectNormal;
    } cases[] = {
        {textmode::c80, 0, 0, 0x07, 3, 80, 25, 0x07},
        {textmode::c80, 10, 24, 0x9E, 3, 80, 25, 0x1E},  // blink cleared
        {textmode::mono, 79, 3, 0x70, 7, 80, 25, 0x70},
        {textmode::c40, 39, 24, 0xF1, 1, 40, 25, 0x71},
        {textmode::c80 | textmode::tall, 5, 49, 0x1F, 0x103, 80, 50, 0x1F},
        {0x13, 0, 0, 0x2A, 3, 80, 25, 0x2A},  // a graphics mode found at start: 80x25 colour
    };
    for (const auto& c : cases) {
        TextScreen initial;
        initial.columns = c.columns;
        initial.cursorX = c.cursorX;
        initial.cursorY = c.cursorY;
        initial.page.fill(0);
        // A cell is a character byte followed by its attribute byte. With the cursor at column 10,
        // row 24 of 80 columns, the attribute is at (24 * 80 + 10) * 2 + 1 = 3861. The other cells
        // stay zero, so reading the attribute from a wrong cell would give 0.
        initial.page[(c.cursorY * c.columns + c.cursorX) * 2 + 1] = c.cellAttr;
        console::start(c.mode, &initial);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(console::lastMode(), c.expectMode);
        EXPECT_EQ(s().columns, c.columns);
        EXPECT_EQ(s().rows, c.rows);
        EXPECT_EQ(s().normalAttr, c.expectNormal);
        EXPECT_EQ(console::textAttr(), c.expectNormal);
        EXPECT_EQ(console::whereX(), c.cursorX + 1);  // the full screen is the window
        EXPECT_EQ(console::whereY(), c.cursorY + 1);
        EXPECT_EQ(s().winRight, c.columns - 1);
        EXPECT_EQ(s().winBottom, c.rows - 1);
        EXPECT_EQ(s().charAt(0, 0), 0);  // the page found at start is kept
    }
}

// Relies on the start in SetUp, which passes no page.
TEST_F(Console, StartWithoutAPageIsBlankInLightGrey) {
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(attrAt(80, 25), 0x07);
    EXPECT_EQ(s().normalAttr, 0x07);
}

TEST_F(Console, WritingWrapsAtTheWindowsRightEdge) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;  // window rows 1..3, columns 10..14
        int x, y;                       // cursor after, relative to the window
    } cases[] = {
        {"abc", {"abc..", ".....", "....."}, 4, 1},
        {"abcd", {"abcd.", ".....", "....."}, 5, 1},
        // the last column carries the cursor to the next row at once
        {"abcde", {"abcde", ".....", "....."}, 1, 2},
        {"abcdefg", {"abcde", "fg...", "....."}, 3, 2},
        {"abcdefghijklmn", {"abcde", "fghij", "klmn."}, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fillPage('.');
        // Setting the window also homes the cursor, so each case writes from the window's first
        // cell. The window is 5 columns by 3 rows: 14 letters fill two rows and four cells of the
        // third, leaving the cursor at column 5, row 3.
        console::window(10, 5, 14, 7);
        console::write(c.text);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(row(5 + i, 10, 14), c.rows[i]);
        EXPECT_EQ(row(5, 9, 9) + row(5, 15, 15), "..");  // nothing outside the window
        EXPECT_EQ(row(8, 10, 14), ".....");
        EXPECT_EQ(console::whereX(), c.x);
        EXPECT_EQ(console::whereY(), c.y);
    }
}

TEST_F(Console, BelowTheBottomRowOnlyTheWindowScrolls) {
    // The window holds 4 by 3 cells, so twelve characters fill it and the scroll drops the 1s at
    // once. The cursor then waits at column 1 of a blank third row. The expected rows include a
    // border of one cell around the window, which must stay dots.
    struct Case {
        std::string text;
        bool lineEnd;
        std::vector<std::string> rows;  // screen rows 2..6, columns 2..7 (window 3..6 x 3..5)
        int x, y;
    } cases[] = {
        {"11", true, {"......", ".11...", "......", "......", "......"}, 1, 2},
        // filling the window's last cell scrolls at once
        {"111122223333", false, {"......", ".2222.", ".3333.", ".    .", "......"}, 1, 3},
        {"1111222233334", false, {"......", ".2222.", ".3333.", ".4   .", "......"}, 2, 3},
        // ... and a line end after it scrolls once more
        {"111122223333", true, {"......", ".3333.", ".    .", ".    .", "......"}, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fillPage('.');
        console::window(3, 3, 6, 5);
        // Differs from the 07h of the filled page, so the attribute checks after the loop can tell
        // a scrolled-in row from untouched cells.
        console::textAttr(0x1E);
        if (c.lineEnd)
            console::writeLn(c.text);
        else
            console::write(c.text);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(row(2 + i, 2, 7), c.rows[i]) << "row " << 2 + i;
        EXPECT_EQ(console::whereX(), c.x);
        EXPECT_EQ(console::whereY(), c.y);
    }
    // The new row is blank in the current attribute; cells beside the window keep theirs.
    EXPECT_EQ(attrAt(3, 5), 0x1E);
    EXPECT_EQ(attrAt(2, 5), 0x07);
    EXPECT_EQ(attrAt(7, 5), 0x07);
}

TEST_F(Console, ALineEndOnTheLastRowScrollsTheFullScreen) {
    fillPage('.');
    console::gotoXY(1, 1);
    console::write("top");
    console::gotoXY(5, 25);
    console::textAttr(0x4F);
    console::writeLn("end");
    EXPECT_EQ(row(1, 1, 3), "...");  // the first row scrolled off
    // The text was written on row 25 and moved up one row when the line end scrolled the page.
    EXPECT_EQ(row(24, 1, 8), "....end.");
    EXPECT_EQ(row(25), std::string(80, ' '));
    EXPECT_EQ(attrAt(1, 25), 0x4F);
    EXPECT_EQ(attrAt(80, 25), 0x4F);
    EXPECT_EQ(console::whereX(), 1);
    EXPECT_EQ(console::whereY(), 25);
    // The host receives the text as a plain stream: the line end arrives as carriage return and
    // line feed, while the cursor moves and the scroll add nothing.
    EXPECT_EQ(rec->output,
              "top"
              "end\r\n");
}

TEST_F(Console, ControlCodesMoveTheCursor) {
    fillPage('.');
    console::window(11, 2, 20, 4);
    // After "abc" the cursor is in column 4; the backspace takes it to column 3 without erasing,
    // and X then overwrites the c.
    console::write("abc\bX");  // backspace: one column left
    EXPECT_EQ(row(2, 11, 14), "abX.");
    console::write("\rZ");  // carriage return: the window's first column
    EXPECT_EQ(row(2, 11, 14), "ZbX.");
    console::write("\n");  // line feed: one row down, same column
    EXPECT_EQ(console::whereX(), 2);
    EXPECT_EQ(console::whereY(), 2);
    console::gotoXY(1, 2);
    console::write("\b");  // never leaves the window
    // Stepping back to the end of the row above would give column 10 instead.
    EXPECT_EQ(console::whereX(), 1);
}

TEST_F(Console, ClearToEndOfLineStopsAtTheWindowEdgeAndKeepsTheCursor) {
    // x is relative to the window. With x = 3 the cursor is in screen column 7, so columns 5 and 6
    // keep their dots, 7 to 10 go blank, and the dot in column 11 lies outside the window.
    struct Case {
        int x;
        std::string row;  // screen row 6, columns 4..11 (window 5..10)
    } cases[] = {
        {1, ".      ."},
        {3, "...    ."},
        {6, "...... ."},
    };
    for (const auto& c : cases) {
        fillPage('.');
        console::window(5, 5, 10, 8);
        console::gotoXY(c.x, 2);
        console::textAttr(0x2E);
        console::clrEol();
        SCOPED_TRACE(c.x);
        EXPECT_EQ(row(6, 4, 11), c.row);
        EXPECT_EQ(attrAt(10, 6), 0x2E);
        EXPECT_EQ(attrAt(11, 6), 0x07);
        EXPECT_EQ(row(5, 4, 11), "........");
        EXPECT_EQ(console::whereX(), c.x);
        EXPECT_EQ(console::whereY(), 2);
    }
}

TEST_F(Console, ClearScreenClearsTheWindowInTheCurrentAttributeAndHomes) {
    fillPage('.');
    console::window(2, 2, 4, 3);
    // Moves the cursor off the home position first, so that the homing by clrScr can be seen.
    console::gotoXY(2, 2);
    console::textAttr(0x77);
    console::clrScr();
    EXPECT_EQ(row(1, 1, 5), ".....");
    EXPECT_EQ(row(2, 1, 5), ".   .");
    EXPECT_EQ(row(3, 1, 5), ".   .");
    EXPECT_EQ(row(4, 1, 5), ".....");
    EXPECT_EQ(attrAt(4, 3), 0x77);
    EXPECT_EQ(attrAt(5, 3), 0x07);
    EXPECT_EQ(console::whereX(), 1);
    EXPECT_EQ(console::whereY(), 1);
}

TEST_F(Console, WindowAndCursorPositions) {
    console::window(18, 8, 64, 12);
    EXPECT_EQ(s().cursorX, 17);  // the window's top-left cell
    EXPECT_EQ(s().cursorY, 7);
    // The window is 47 columns by 5 rows, so this is its last cell: 18 + 47 - 1 = 64, which is 63
    // counted from zero.
    console::gotoXY(47, 5);
    EXPECT_EQ(s().cursorX, 63);
    EXPECT_EQ(s().cursorY, 11);
    EXPECT_EQ(console::whereX(), 47);
    EXPECT_EQ(console::whereY(), 5);
    // Positions outside the window and windows outside the screen are ignored.
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {48, 1}, {1, 6}}) console::gotoXY(x, y);
    EXPECT_EQ(console::whereX(), 47);
    EXPECT_EQ(console::whereY(), 5);
    struct Bad {
        int l, t, r, b;
    } bad[] = {{0, 1, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26}, {10, 1, 9, 25}, {1, 5, 80, 4}};
    // In turn: left edge 0, right edge past column 80, bottom past row 25, left beyond right, top
    // beyond bottom. A rejected window must leave the earlier edges and not be clipped to fit.
    for (const auto& w : bad) console::window(w.l, w.t, w.r, w.b);
    EXPECT_EQ(s().winLeft, 17);
    EXPECT_EQ(s().winRight, 63);
    EXPECT_EQ(s().winBottom, 11);
}

TEST_F(Console, ColourSettersAndTheBlinkBit) {
    // The attribute holds the foreground in bits 0 to 3, the background in bits 4 to 6 and blink
    // in bit 7. textColor(12) on 97h keeps only the background, 10h, and gives 1Ch.
    // textBackground(9) on 0Eh uses 9 & 7 = 1 and gives 1Eh. textAttr stores the byte whole, blink
    // included.
    struct Case {
        std::uint8_t before;
        char op;  // f: textColor, b: textBackground, a: textAttr
        int value;
        std::uint8_t after;
    } cases[] = {
        {0x07, 'f', 12, 0x0C},   {0x97, 'f', 12, 0x1C},  // blink cleared, background kept
        {0xF0, 'f', 15, 0x7F},   {0x1F, 'f', 0, 0x10},
        {0x07, 'b', 1, 0x17},    {0x8F, 'b', 6, 0xEF},  // blink and foreground kept
        {0x70, 'b', 0, 0x00},    {0x0E, 'b', 9, 0x1E},  // background is 3 bits
        {0x07, 'a', 0x9C, 0x9C},
    };
    for (const auto& c : cases) {
        console::textAttr(c.before);
        if (c.op == 'f') console::textColor(c.value);
        if (c.op == 'b') console::textBackground(c.value);
        if (c.op == 'a') console::textAttr(std::uint8_t(c.value));
        EXPECT_EQ(console::textAttr(), c.after) << c.op << c.value;
    }
    console::textAttr(0x1E);
    console::write("x");
    EXPECT_EQ(attrAt(1, 1), 0x1E);  // writes use the current attribute
}

TEST_F(Console, SettingATextModeClearsHomesAndRestoresTheNormalAttribute) {
    struct Case {
        int mode;
        int columns, rows;
        // Not always columns * rows * 2: the cells of a 40x25 page need 2000 bytes, but the page
        // is still 4000 bytes long.
        std::size_t pageBytes;
    } cases[] = {
        {textmode::c40, 40, 25, 4000},
        {textmode::mono, 80, 25, 4000},
        {textmode::c80 | textmode::tall, 80, 50, 8000},
        {textmode::c80, 80, 25, 4000},
        {0x12, 80, 25, 4000},  // not a text mode: 80x25 colour
    };
    TextScreen initial;
    initial.page.fill(0);
    initial.page[1] = 0x9B;  // normal attribute 1Bh
    // Started once, before the loop, so the same normal attribute has to survive all the mode
    // changes that follow.
    console::start(textmode::c80, &initial);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        fillPage('.');
        // The window, cursor and attribute are all moved off their defaults, so each reset by
        // textMode is visible.
        console::window(3, 3, 10, 10);
        console::gotoXY(2, 2);
        console::textAttr(0x4E);
        console::textMode(c.mode);
        EXPECT_EQ(console::lastMode(), c.mode == 0x12 ? 3 : c.mode);
        EXPECT_EQ(s().columns, c.columns);
        EXPECT_EQ(s().rows, c.rows);
        EXPECT_EQ(console::videoPage().size(), c.pageBytes);
        EXPECT_EQ(console::textAttr(), 0x1B);
        EXPECT_EQ(console::whereX(), 1);
        EXPECT_EQ(console::whereY(), 1);
        EXPECT_EQ(s().winLeft, 0);
        EXPECT_EQ(s().winTop, 0);
        EXPECT_EQ(s().winRight, c.columns - 1);
        EXPECT_EQ(s().winBottom, c.rows - 1);
        EXPECT_EQ(row(c.rows, 1, c.columns), std::string(c.columns, ' '));
        EXPECT_EQ(attrAt(c.columns, c.rows), 0x1B);
    }
}

TEST_F(Console, AFortyColumnPageHasFortyCellsToARow) {
    console::textMode(textmode::c40);
    // The 40th character wraps the cursor at once, so b lands in the first cell of row 2. That is
    // byte 40 * 2 = 80; rows of 80 cells would put it at 160.
    console::write(std::string(40, 'a') + "b");
    EXPECT_EQ(console::whereX(), 2);
    EXPECT_EQ(console::whereY(), 2);
    auto page = console::videoPage();
    EXPECT_EQ(page[78], 'a');  // the 40th cell of row 1
    EXPECT_EQ(page[80], 'b');  // the first cell of row 2
    EXPECT_EQ(page.size(), 4000u);
    console::window(1, 1, 41, 25);  // wider than the page: ignored
    EXPECT_EQ(s().winRight, 39);
}

TEST_F(Console, AFiftyRowModeScrollsOnItsFiftiethRow) {
    console::textMode(textmode::c80 | textmode::tall);
    // A window over the lower 25 rows: its row 25 is screen row 50, whose first cell is at byte 49
    // * 160, with 160 bytes to a row.
    console::window(1, 26, 80, 50);
    console::gotoXY(1, 25);
    EXPECT_EQ(s().cursorY, 49);
    console::write("row 50");
    EXPECT_EQ(console::videoPage()[49 * 160], 'r');
    console::writeLn();
    EXPECT_EQ(row(49, 1, 6), "row 50");
    EXPECT_EQ(row(50, 1, 6), "      ");
    EXPECT_EQ(console::whereY(), 25);
}

TEST_F(Console, KeysAreReadThroughTheHostOneKeyAtATime) {
    auto& q = platform::keyQueue();
    EXPECT_FALSE(console::keyPressed());
    // With nothing queued, keyPressed polls the host once before it answers no.
    EXPECT_EQ(rec->polls, 1);
    q.pushExtended(16);  // Alt-Q
    q.pushChar('y');
    EXPECT_TRUE(console::keyPressed());
    // An extended key takes two reads, first 0 and then its code, so three reads here use up two
    // keys.
    EXPECT_EQ(console::readKey(), 0);
    EXPECT_EQ(console::readKey(), 16);
    EXPECT_EQ(console::readKey(), 'y');
    EXPECT_EQ(rec->keysRead, 2);  // the extended key is one key
    EXPECT_EQ(rec->inputWaits, 0);
    rec->keyAt(1000, 'k');
    console::waitForKey();  // an empty queue waits in the host, and the key stays
    EXPECT_EQ(rec->inputWaits, 1);
    EXPECT_EQ(q.size(), 1u);
    EXPECT_EQ(rec->keysRead, 2);
    EXPECT_EQ(console::readKey(), 'k');
}

TEST_F(Console, DelaysWaitInTheHostToChainedDeadlines) {
    console::delay(2);
    console::delay(5);
    console::delay(0);
    // Each delay counts from the previous deadline: 2, then 2 + 5 = 7, then 7 + 0 = 7. A zero
    // delay still reaches the host as a wait.
    EXPECT_EQ(rec->waitedUntil, (std::vector<platform::Millis>{2, 7, 7}));
}

TEST_F(Console, ChangesOtherThanWritesNotifyTheHost) {
    // Only the difference is checked, so changes counted while the fixture started the console do
    // not matter.
    const int before = rec->screenChanges;
    console::window(1, 1, 10, 10);
    console::gotoXY(2, 2);
    console::clrEol();
    console::clrScr();
    console::textMode(3);
    console::pageWritten();
    // One notification for each of the six calls above, even for textMode, which clears, homes and
    // resets the window in one go.
    EXPECT_EQ(rec->screenChanges - before, 6);
    console::writeChar(0xB0);
    // The byte reaches the host unchanged, although it is outside ASCII.
    EXPECT_EQ(rec->output, "\xB0");
}

}  // namespace
