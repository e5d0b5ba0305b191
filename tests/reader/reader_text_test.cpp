// What a reader is told: a table of small screens and pages, then the whole show as the kit
// draws it, screen by screen.
#include <gtest/gtest.h>

#include "platform/host/reader/reader_text.h"
#include "scripted_host.h"
#include "talven/shell/shell.h"
#include "talven/show/show.h"
#include "test_machine.h"

namespace {

using platform::reader::ScreenTexts;
using Blocks = std::vector<std::string>;

// One text call, in the same coordinates that the host's onTextDrawn passes on in walkTheShow.
struct Drawn {
    int x, y;
    // Raw code page 437 bytes, while the expected blocks are UTF-8: byte 0x82 must come out as é
    // and 0xE1 as ß.
    const char* cp437;
};

// The blocks must match exactly, so where the text is parted counts as much as its words and their
// order.
struct ScreenCase {
    const char* name;
    std::vector<Drawn> drawn;  // in drawing order
    Blocks said;
};

const ScreenCase screenCases[] = {
    {"two boxes side by side, each read down before the next",
     {{564, 182, "ESC To"}, {564, 190, "Quit"}, {15, 182, "Press"}, {15, 190, "Key, or"}},
     {"Press Key, or", "ESC To Quit"}},
    {"words placed down and across, a star drawn first with a text's +",
     {{540, 12, "+"}, {100, 30, "Lumenta"}, {170, 65, "Need"}, {200, 110, "MATH ???"}},
     {"Lumenta", "Need", "MATH ???"}},
    {"a nose, a stroke, a lone mark: drawing, not words",
     {{96, 49, "\xA8"}, {10, 10, "/"}, {20, 10, "-=-"}, {30, 60, "Hello"}},
     {"Hello"}},
    {"a word split at a line's end, a hyphen between words kept",
     {{382, 9, "The computer instruction state-"},
      {382, 18, "ments :"},
      {382, 52, "a well-"},
      {382, 61, "Known one -"},
      {382, 70, "and more"}},
     {"The computer instruction statements :", "a well- Known one - and more"}},
    {"the circled C before a year, blanks made one",
     {{80, 150, "Published  C  1992 by Vostrel.  All rights reserved."}, {80, 166, "(C) 1993"}},
     {"Published \u00a9 1992 by Vostrel. All rights reserved. \u00a9 1993"}},
    {"a C that is a letter, not a mark",
     {{10, 10, "Grade C"}, {10, 40, "C  for 12"}},
     {"Grade C", "C for 12"}},
    {"a larger size's top higher on the same line, read after what is left of it",
     {{80, 10, "Produced by:"}, {194, 8, "Vostrel"}, {194, 22, "Post Box 1187"}},
     {"Produced by:", "Vostrel Post Box 1187"}},
    {"a line at another edge between two at one edge parts them",
     {{110, 28, "Calculus"}, {94, 38, "Trigonometry"}, {110, 48, "Geometry"}},
     {"Calculus", "Trigonometry", "Geometry"}},
    {"lines far apart at one edge are two blocks, read in their order",
     {{10, 10, "top"}, {200, 20, "beside"}, {10, 27, "below"}},
     {"top", "beside", "below"}},
    {"a text drawn again in its place replaces the first",
     {{10, 10, "3 left"}, {10, 10, "2 left"}},
     {"2 left"}},
    {"code page 437 letters said in Unicode", {{10, 10, "caf\x82 \xE1"}}, {"caf\u00e9 \u00df"}},
};

TEST(ReaderScreen, TellsTheTextsAsAPersonReadsThem) {
    for (const ScreenCase& c : screenCases) {
        // A fresh collector for each case, or the texts of one would be read as part of the next
        // one's screen.
        ScreenTexts texts;
        for (const Drawn& d : c.drawn) texts.drawn(d.x, d.y, d.cp437);
        EXPECT_EQ(texts.blocks(), c.said) << c.name;
    }
}

// The order of the steps is the test: each call depends on what the earlier ones left in the same
// collector.
TEST(ReaderScreen, AKeyReadStartsTheNextScreenAndEachIsToldOnce) {
    ScreenTexts texts;
    EXPECT_FALSE(texts.takeChanged()) << "nothing drawn yet";
    texts.drawn(10, 10, "first");
    EXPECT_EQ(texts.takeChanged(), Blocks{"first"});
    EXPECT_FALSE(texts.takeChanged()) << "told twice";
    texts.drawn(10, 20, "more");
    // A screen that grew is told again whole, not just the added line. The two lines are 10 apart
    // at one edge, so they make one block.
    EXPECT_EQ(texts.takeChanged(), (Blocks{"first more"}));
    texts.keyRead();
    EXPECT_FALSE(texts.takeChanged()) << "a key read alone is no new screen";
    EXPECT_EQ(texts.blocks(), (Blocks{"first more"})) << "the screen stays until one is drawn";
    // This lands on the place of "first", which it would replace anyway; that "more" at y 20 is
    // gone too shows that the whole old screen was dropped.
    texts.drawn(10, 10, "second");
    EXPECT_EQ(texts.takeChanged(), Blocks{"second"});
}

// Builds a text page from its top rows. The row number is not checked, so a caller passes at most
// 25.
platform::TextScreen page(std::initializer_list<const char*> rows, int columns = 80) {
    platform::TextScreen s;
    s.columns = columns;
    s.rows = 25;
    // A cell is two bytes, the character and then its attribute. Blanks go everywhere first, so
    // short and unused rows hold spaces, not zeros.
    for (std::size_t i = 0; i < s.page.size(); i += 2) s.page[i] = ' ', s.page[i + 1] = 0x17;
    int y = 0;
    for (const char* r : rows) {
        // A row longer than the page is cut, not wrapped. The offset depends on the width: row 1
        // starts at byte 80 on a 40-column page and at byte 160 on an 80-column one.
        for (int x = 0; r[x] && x < columns; ++x)
            s.page[std::size_t(y * columns + x) * 2] = std::uint8_t(r[x]);
        ++y;
    }
    return s;
}

// Rows of frame or shading part blocks as a blank row does: "Press a key" has no blank row above
// it and still stands alone.
TEST(ReaderPage, TellsTheBlocksOfRowsWithoutTheirFrame) {
    const struct {
        const char* name;
        platform::TextScreen screen;
        Blocks said;
    } cases[] = {
        {"an empty page", page({}), {}},
        {"rows apart by a blank one, blanks made one",
         page({"  Detected   Hercules", "graphics display.", "", "Continue (Y/N)"}),
         {"Detected Hercules graphics display.", "Continue (Y/N)"}},
        {"a framed box, a shaded row, a word split at the row's end",
         page({"\xC9\xCD\xCD\xCD\xBB", "\xBA TALVEN is a self-run- \xBA", "\xBA ning lesson \xBA",
               "\xC8\xCD\xCD\xCD\xBC", "\xB0\xB1\xB2\xDB", "Press a key"}),
         {"TALVEN is a self-running lesson", "Press a key"}},
        {"a 40-column page: its rows end at 40",
         page({"0123456789012345678901234567890123456789", "next"}, 40),
         {"0123456789012345678901234567890123456789 next"}},
    };
    // In the 40-column case "next" follows the 9 directly in memory, so the blank expected between
    // them appears only if the row is ended at 40.
    for (const auto& c : cases) EXPECT_EQ(platform::reader::pageBlocks(c.screen), c.said) << c.name;
}

// The whole show through the main paths (six slides, Esc and N, then every key), the
// reader's blocks taken at each key read as the page would hand them.
std::vector<Blocks> walkTheShow() {
    auto host = std::make_unique<testsupport::ScriptedHost>();
    for (int i = 0; i < 6; ++i) host->keyAt(0);
    for (const std::uint8_t code : {std::uint8_t(platform::key::esc), std::uint8_t('n')})
        host->keyAt(0, code);
    for (int i = 0; i < 40; ++i) host->keyAt(0);
    ScreenTexts texts;
    std::vector<Blocks> screens;
    // The hooks hold references to the two locals above, so they must be set before the host is
    // moved away, and the machine must stop before this function returns.
    host->onTextDrawn = [&](int x, int y, std::string_view s) { texts.drawn(x, y, s); };
    host->onKeyRead = [&] {
        // A key read with nothing new drawn since the last one gives no value, so it adds no empty
        // or repeated screen.
        if (auto said = texts.takeChanged()) screens.push_back(*said);
        texts.keyRead();
    };
    testsupport::startMachine(std::move(host));
    // The show's state is global; resetting it keeps the walk the same whatever ran earlier in
    // this process.
    talven::state = {};
    try {
        talven::runShow();
    } catch (const platform::ProgramExit&) {
    }
    testsupport::stopMachine();
    return screens;
}

// The screens whose reading the kit's drawing order or its drawn glyphs would spoil.
TEST(ReaderShow, EachScreenReadsInOrderWithoutDrawing) {
    const std::vector<Blocks> screens = walkTheShow();
    // A lower bound, not the exact count; it also guards the front() below against an empty walk.
    ASSERT_GE(screens.size(), 25u);
    // Finds the first screen that holds the words, searching its blocks joined into one string. A
    // miss is recorded as a failure here.
    const auto screenWith = [&](std::string_view words) -> Blocks {
        for (const Blocks& s : screens)
            if (platform::reader::joined(s).find(words) != std::string::npos) return s;
        ADD_FAILURE() << "no screen says " << words;
        return {};
    };
    // The same texts as the table's case with the star, now from the show's own drawing: no "+"
    // may be left.
    EXPECT_EQ(screens.front(), (Blocks{"Lumenta", "Need", "MATH ???"}));
    EXPECT_EQ(screenWith("MATH IS HARD"),
              (Blocks{"MATH IS HARD, RIGHT !?", "Press Key, or", "ESC To Quit"}));
    EXPECT_EQ(screenWith("Produced by:"),
              (Blocks{"Produced by:", "Vostrel Post Box 1187 4410 Fenwick Falls",
                      "Published \u00a9 1992 by Vostrel. All rights reserved."}));
    // Only the first block is compared, so other texts on this screen do not matter here. The
    // program's lines must run on with single blanks, and "statements" must come out whole.
    EXPECT_EQ(screenWith("The computer instruction").front(),
              "The computer instruction statements : 10 FOR I = 1 TO 25 20 PRINT \"HAPPY "
              "BIRTHDAY TIM!\" 30 NEXT I using the variable \"I\" would make the task much "
              "simpler, saving a whole lot of time!");
    // The nose is byte 0xA8, which code page 437 maps to ¿, so that character on any screen means
    // a drawn glyph was taken for a word.
    for (const Blocks& s : screens)
        EXPECT_EQ(platform::reader::joined(s).find("\u00bf"), std::string::npos)
            << "the nose was said: " << platform::reader::joined(s);
}

}  // namespace
