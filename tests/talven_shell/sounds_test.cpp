// The sirens and the chime on the virtual clock: their tones and holds on the speaker's
// timeline, the one repaint of each siren, and the silence they end in.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

struct SoundCase {
    const char* name;
    void (*play)();
    platform::Millis length;  // ms until the silence
    platform::Millis hold;    // every tone's
    int first[4], last[4];
};

const SoundCase soundCases[] = {
    {"opening", talven::openingSweep, 4800, 2, {14, 74, 124, 154}, {1610, 1670, 1720, 1750}},
    {"closing", talven::closingSweep, 4800, 2, {1610, 1670, 1720, 1750}, {14, 74, 124, 154}},
    {"chime", talven::slideChime, 1400, 5, {1300, 1500, 1400, 2000}, {1300, 1500, 1400, 1600}},
};

class SoundsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        enterGraphics(graph::vga);
    }
};

TEST_F(SoundsTest, EachSoundHoldsItsTonesExactlyAndEndsInSilence) {
    for (const auto& c : soundCases) {
        SCOPED_TRACE(c.name);
        speaker::reset();
        const platform::Millis start = now();
        c.play();
        const auto tones = speaker::timeline();
        const std::size_t n = tones.size();
        ASSERT_EQ(n, std::size_t(c.length / c.hold) + 1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(tones[k].hz, c.first[k]);
            EXPECT_EQ(tones[n - 5 + k].hz, c.last[k]);
        }
        for (std::size_t k = 0; k + 1 < n; ++k) {
            ASSERT_EQ(tones[k].at, start + platform::Millis(k) * c.hold) << k;
            ASSERT_GT(tones[k].hz, 0) << k;  // no gap of silence inside a sound
        }
        EXPECT_EQ(tones[n - 1].hz, 0);
        EXPECT_EQ(tones[n - 1].at, start + c.length);
        EXPECT_EQ(now(), start + c.length);
    }
}

TEST_F(SoundsTest, TheChimeIsThreePhrases) {
    talven::slideChime();
    const auto tones = speaker::timeline();
    // 12 times the first phrase, 50 the low one with its 60 Hz, 8 times the last.
    const struct {
        std::size_t from, count;
        int hz[4];
    } phrases[] = {{0, 12, {1300, 1500, 1400, 2000}},
                   {48, 50, {1000, 1200, 1100, 60}},
                   {248, 8, {1300, 1500, 1400, 1600}}};
    for (const auto& p : phrases)
        for (std::size_t r = 0; r < p.count; ++r)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(tones[p.from + 4 * r + k].hz, p.hz[k]) << p.from + 4 * r + k;
    EXPECT_EQ(tones[248].at, 1240);
}

// What the page shows at a hold of a siren, and how many tones were played by then.
struct PageSample {
    int page, neck, ledge;
    std::size_t tones;
};

TEST_F(SoundsTest, EachSirenRepaintsThePageOnceWhile1354HzSounds) {
    struct Case {
        void (*play)();
        void (*prepare)();
        PageSample before, after;  // page, neck, ledge (-1: a pattern, not probed)
        std::size_t repaintAfter;  // tones played when the repaint comes
    };
    const Case cases[] = {
        {talven::openingSweep,
         [] {
             talven::drawPageFrame();
             talven::drawStand();
         },
         {7, 0, 3, 0},
         {15, -1, 11, 0},
         301 * 4},
        {talven::closingSweep,
         [] {
             talven::drawPageFrame();
             talven::drawStand();
             graph::setFillStyle(graph::solidFill, 4);
             graph::bar(4, 1, 635, 100);  // what a last slide left
             graph::setFillStyle(graph::solidFill, 11);
             graph::fillPoly(talven::neckPolygon);
         },
         {4, 11, 3, 0},
         {15, 0, 3, 0},
         200 * 4 + 100 * 4},
    };
    for (const auto& c : cases) {
        enterGraphics(graph::vga);
        c.prepare();
        std::vector<PageSample> samples;
        host->onWait = [&samples] {
            samples.push_back({graph::getPixel(320, 50), graph::getPixel(320, 140),
                               graph::getPixel(320, 104), speaker::timeline().size()});
        };
        c.play();
        int changes = 0;
        for (std::size_t k = 1; k < samples.size(); ++k) {
            if (samples[k].page == samples[k - 1].page) continue;
            ++changes;
            // The repaint fell between the hold of step 301's last tone and the next tone:
            // the speaker went on sounding 1354 Hz while the page was drawn.
            EXPECT_EQ(samples[k - 1].tones, c.repaintAfter);
            EXPECT_EQ(samples[k].tones, c.repaintAfter + 1);
            EXPECT_EQ(speaker::timeline()[c.repaintAfter - 1].hz, 1354);
        }
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(samples.front().page, c.before.page);
        EXPECT_EQ(samples.front().neck, c.before.neck);
        EXPECT_EQ(samples.front().ledge, c.before.ledge);
        EXPECT_EQ(samples.back().page, c.after.page);
        if (c.after.neck >= 0) {
            EXPECT_EQ(samples.back().neck, c.after.neck);
        }
        EXPECT_EQ(samples.back().ledge, c.after.ledge);
    }
}

TEST_F(SoundsTest, TheRepaintsOnTheMonochromeClassUsePatternsInWhite) {
    enterGraphics(graph::cga);
    talven::revealPage();
    EXPECT_EQ(countColour(4, 1, 635, 100, 1), 632 * 100);  // two colours: 15 reads back as 1
    // The ledge in wide dots: mostly dark, some lit.
    const int litLedge = countColour(40, 102, 590, 106, 1);
    EXPECT_GT(litLedge, 0);
    EXPECT_LT(litLedge, 551 * 5 / 4);
    talven::wipePage();
    EXPECT_EQ(graph::getPixel(320, 140), 0);  // the neck black again
    const int hatched = countColour(40, 102, 590, 106, 1);
    EXPECT_GT(hatched, litLedge);  // the hatch is denser than the dots
    EXPECT_LT(hatched, 551 * 5);
}

TEST_F(SoundsTest, TheSoundFileHoldsEveryMillisecondAsSamplesAndEndsSilent) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("talven_sounds_" + std::to_string(::getpid()) + ".wav");
    for (const auto& c : soundCases) {
        SCOPED_TRACE(c.name);
        enterGraphics(graph::vga);
        speaker::start(path);
        c.play();
        constexpr platform::Millis tail = 60;
        console::delay(int(tail));
        std::string error;
        ASSERT_TRUE(speaker::finish(now(), error)) << error;

        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(bytes.size(), 44u);
        const std::size_t samples = (bytes.size() - 44) / 2;
        EXPECT_EQ(samples, std::size_t((c.length + tail) * 48));
        auto sample = [&](std::size_t i) {
            return std::int16_t(std::uint8_t(bytes[44 + 2 * i]) | std::uint8_t(bytes[45 + 2 * i])
                                                                      << 8);
        };
        int loud = 0;
        for (std::size_t i = 0; i < std::size_t(c.length * 48); ++i)
            loud = std::max(loud, std::abs(int(sample(i))));
        EXPECT_GT(loud, 1000);
        // The last 10 ms, well after the silence began, are quiet.
        for (std::size_t i = samples - 480; i < samples; ++i)
            ASSERT_LT(std::abs(int(sample(i))), 8) << i;
    }
    std::filesystem::remove(path);
}

}  // namespace
