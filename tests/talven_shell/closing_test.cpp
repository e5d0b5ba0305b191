// The credits, their wandering segments and the notice screen; the generator they draw from.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/clock/clock_testing.h"

#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

using Segments = std::array<talven::CreditSegment, 10>;

Segments segments() {
    Segments s;
    std::copy(std::begin(talven::state.creditSegment), std::end(talven::state.creditSegment),
              s.begin());
    return s;
}

class CreditsTest : public ShellTest {
protected:
    // The credits on `adapter` until the key of `keys` arrives at `at`; the screen and the
    // segments as they were when that key was read.
    int runCredits(int adapter, platform::Millis at, const char* keys) {
        enterGraphics(adapter);
        addKeys(typedAt(at, keys));
        host->onKeyRead = [this] {
            screenAtKey = pixels(0, 0, 639, 199);
            segmentsAtKey = segments();
        };
        return exitCodeOf(talven::showCredits);
    }

    int atKey(int x, int y) const { return screenAtKey[std::size_t(y) * 640 + std::size_t(x)]; }
    int countAtKey(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += atKey(x, y) == colour;
        return n;
    }

    std::vector<int> screenAtKey;
    Segments segmentsAtKey{};
};

TEST_F(CreditsTest, AKeyTypedAheadEndsThemBeforeAnySegmentIsPlaced) {
    EXPECT_EQ(runCredits(graph::vga, 0, "x"), 0);
    EXPECT_EQ(countAtKey(60, 30, 580, 170, 1), 521 * 141);  // the box, and nothing in it
    EXPECT_EQ(segmentsAtKey, Segments{});
    EXPECT_EQ(atKey(5, 5), 7);
    EXPECT_GT(countAtKey(80, 10, 190, 25, 9), 30);  // "Produced by:"
    EXPECT_GT(countAtKey(194, 8, 400, 21, 4), 30);  // the maker's name
    EXPECT_TRUE(platform::keyQueue().empty());
    EXPECT_EQ(now(), 0);
}

TEST_F(CreditsTest, AnArrowEndsThemWithBothCodesConsumed) {
    EXPECT_EQ(runCredits(graph::vga, 250, "up"), 0);
    EXPECT_TRUE(platform::keyQueue().empty());
    EXPECT_EQ(host->keysRead, 1);
    EXPECT_EQ(screenRow(1).substr(0, 4), "    ");  // the notice came next
}

TEST_F(CreditsTest, SegmentsWanderInsideTheBoxInXorWhite) {
    EXPECT_EQ(runCredits(graph::vga, 350, "x"), 0);
    for (const auto& s : segmentsAtKey) {
        // Each was placed anew if it had left these bounds, then drawn; the key stopped the
        // pause before the next move.
        EXPECT_GE(s.x1, 64);
        EXPECT_LE(s.x2, 575);
        EXPECT_GE(s.y1, 35);
        EXPECT_LE(s.y2, 165);
    }
    // White over the blue box is yellow in XOR; nothing else on the screen changed colour.
    EXPECT_GT(countAtKey(60, 30, 580, 170, 14), 100);
    EXPECT_EQ(countAtKey(0, 0, 639, 199, 14), countAtKey(60, 30, 580, 170, 14));
    // Three passes and the pause of a fourth: thirty segments moved, one phase each.
    EXPECT_EQ(talven::state.jigglePhase, 30 % 4);
}

TEST_F(CreditsTest, BeforeSeedingTheSegmentsFollowTheSameSequenceEveryRun) {
    runCredits(graph::vga, 350, "x");
    const Segments first = segmentsAtKey;
    const auto firstScreen = screenAtKey;
    runCredits(graph::vga, 350, "x");
    EXPECT_EQ(segmentsAtKey, first);
    EXPECT_EQ(screenAtKey, firstScreen);

    enterGraphics(graph::vga);
    talven::state.randomSeed = talven::initialRandomSeed ^ 0x1234u;  // as after seeding
    addKeys(typedAt(350, "x"));
    host->onKeyRead = [this] { segmentsAtKey = segments(); };
    exitCodeOf(talven::showCredits);
    EXPECT_NE(segmentsAtKey, first);
}

TEST_F(CreditsTest, OnTheMonochromeClassTextIsBlackOnALitScreen) {
    EXPECT_EQ(runCredits(graph::cga, 350, "x"), 0);
    // Two colours: what is drawn in 15 reads back as 1.
    EXPECT_EQ(atKey(5, 5), 1);
    EXPECT_GT(countAtKey(80, 10, 190, 25, 0), 30);
    EXPECT_EQ(countAtKey(60, 30, 580, 170, 0) + countAtKey(60, 30, 580, 170, 1), 521 * 141);
    EXPECT_GT(countAtKey(60, 30, 580, 170, 1), 100);  // lit segments in a black box
}

TEST_F(CreditsTest, TheRightsNoticesLoneLetterSitsInTheCircle) {
    runCredits(graph::vga, 0, "x");
    const auto credits = screenAtKey;
    // The circle alone, to tell its pixels from the letter's.
    enterGraphics(graph::vga);
    graph::setColor(9);
    graph::circle(198, 192, 12);
    const auto circle = pixels(0, 0, 639, 199);
    int minX = 640, maxX = -1, minY = 200, maxY = -1;
    // Inside the circle only: x 187 to 209.
    for (int y = 180; y < 200; ++y)
        for (int x = 187; x <= 209; ++x) {
            const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
            if (credits[i] != 9 || circle[i] == 9) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, minX) << "no letter inside the circle";
    EXPECT_NEAR((minX + maxX) / 2.0, 198.0, 2.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 192.0, 3.0);
    // The blanks around it: nothing of its neighbours reaches into the circle.
    EXPECT_GT(minX, 187);
    EXPECT_LT(maxX, 209);
}

TEST_F(ShellTest, TheNoticeHasItsThreePanels) {
    console::textAttr(0x1E);
    console::write("left over from before");
    talven::showNotice();
    const auto& s = console::screen();
    struct Panel {
        int top, bottom;
        std::uint8_t attr;
        int firstText, lines;
        std::size_t indent;
    };
    const Panel panels[] = {
        {0, 5, 0x4E, 1, 4, 4}, {6, 15, 0x1F, 6, 9, 4}, {16, 23, 0x70, 16, 7, 1}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.top);
        for (int y = p.top; y <= p.bottom; ++y) {
            for (int x = 1; x <= 78; ++x) ASSERT_EQ(s.attrAt(x, y), p.attr) << x << "," << y;
            const std::string row = screenRow(y);
            const bool text = y >= p.firstText && y < p.firstText + p.lines;
            if (!text) {
                EXPECT_EQ(row, "") << y;
                continue;
            }
            // Column 1 is the screen's, so a line's own indent starts at column 2.
            ASSERT_GT(row.size(), p.indent + 1) << y;
            EXPECT_EQ(row.substr(0, p.indent + 1), std::string(p.indent + 1, ' ')) << y;
            EXPECT_NE(row[p.indent + 1], ' ') << y;
            EXPECT_LE(row.size(), 1u + 76u) << y;
        }
    }
    for (int y = 0; y < 25; ++y) {
        for (int x : {0, 79}) {
            EXPECT_EQ(s.charAt(x, y), ' ');
            EXPECT_EQ(s.attrAt(x, y), 0x07);
        }
    }
    EXPECT_EQ(screenRow(24), "");
    for (int x = 0; x < 80; ++x) EXPECT_EQ(s.attrAt(x, 24), 0x07);
    EXPECT_EQ(console::whereX(), 1);
    EXPECT_EQ(console::whereY(), 24);
    EXPECT_EQ(console::textAttr(), 0x07);
    EXPECT_EQ(s.winLeft, 0);
    EXPECT_EQ(s.winBottom, 24);

    auto panelText = [&](int from, int to) {
        std::string t;
        for (int y = from; y <= to; ++y) t += screenRow(y) + " ";
        return t;
    };
    EXPECT_NE(panelText(0, 5).find("Vostrel"), std::string::npos);
    EXPECT_NE(panelText(0, 5).find("README"), std::string::npos);
    for (const char* title : {"KESTRI", "MIRODA", "PELSKA", "ORVANE", "FIRST"})
        EXPECT_NE(panelText(6, 15).find(title), std::string::npos) << title;
    EXPECT_NE(panelText(16, 23).find("WARRANTY"), std::string::npos);
}

TEST(RandomTest, DrawsAreUniformBelowTheirBound) {
    talven::state.randomSeed = talven::initialRandomSeed;
    for (int n : {2, 10, 91, 511}) {
        SCOPED_TRACE(n);
        std::vector<int> counts(std::size_t(n), 0);
        const int draws = n * 400;
        for (int k = 0; k < draws; ++k) {
            const int v = talven::randomBelow(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++counts[std::size_t(v)];
        }
        // 400 expected in each: a fair generator stays well within a quarter of it.
        for (int c : counts) {
            EXPECT_GT(c, 300);
            EXPECT_LT(c, 500);
        }
    }
    for (int n : {1, 0, -5}) EXPECT_EQ(talven::randomBelow(n), 0);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    auto draw = [](std::uint32_t seed) {
        talven::state.randomSeed = seed;
        std::vector<int> v;
        for (int k = 0; k < 50; ++k) v.push_back(talven::randomBelow(511));
        return v;
    };
    EXPECT_EQ(draw(talven::initialRandomSeed), draw(talven::initialRandomSeed));
    EXPECT_NE(draw(talven::initialRandomSeed), draw(talven::initialRandomSeed + 1));
}

// The seed is the local time of day in milliseconds, read from the machine's wall clock.
TEST(RandomTest, RandomizeSeedsFromTheTimeOfDay) {
    const std::string zoneBefore = std::getenv("TZ") ? std::getenv("TZ") : "";
    const bool hadZone = std::getenv("TZ") != nullptr;
    ::setenv("TZ", "UTC-2", 1);  // two hours east of UTC
    ::tzset();
    struct Case {
        timespec wall;
        std::uint32_t seed;
    };
    static timespec wall{};
    for (const Case& c : {
             // 2024-05-01 08:15:30.250 UTC is 10:15:30.250 two hours east.
             Case{{1714551330, 250'000'000}, 36'930'250},
             Case{{1714514400, 0}, 0},                     // local midnight
             Case{{1714600799, 999'999'999}, 86'399'999},  // the last millisecond of the day
         }) {
        wall = c.wall;
        platform::setWallTime([] { return wall; });
        talven::state.randomSeed = talven::initialRandomSeed;
        talven::randomize();
        EXPECT_EQ(talven::state.randomSeed, c.seed) << c.wall.tv_sec;
    }
    platform::setWallTime(nullptr);
    if (hadZone)
        ::setenv("TZ", zoneBefore.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
