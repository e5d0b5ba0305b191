#include "platform/speaker/speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/speaker/speaker_testing.h"
#include "scripted_host.h"
#include "test_machine.h"

namespace speaker {
namespace {

class SpeakerTimeline : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("speaker-timeline-" + std::to_string(::getpid()));

    void SetUp() override {
        std::filesystem::create_directories(dir);
        testsupport::startMachine(std::make_unique<testsupport::ScriptedHost>());
        reset();
    }
    void TearDown() override {
        reset();
        std::filesystem::remove_all(dir);
    }
    void wait(platform::Millis ms) { platform::host().clock().delay(ms); }
    void useSoundFile(const std::filesystem::path& path) { start(path); }
    std::string error;  // what the last finish() reported
};

TEST_F(SpeakerTimeline, TonesAreStampedWithProgramTime) {
    wait(100);
    sound(1300);
    wait(2);
    sound(1500);
    wait(5);
    sound(-40);  // no such tone: silence
    wait(1);
    noSound();
    // The stamps are the running sums of the waits: 100, 100 + 2, 102 + 5, 107 + 1. The second
    // silence keeps an entry of its own.
    const std::vector<Tone> expected = {{100, 1300}, {102, 1500}, {107, 0}, {108, 0}};
    const auto got = timeline();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].at, expected[i].at) << i;
        EXPECT_EQ(got[i].hz, expected[i].hz) << i;
    }
}

TEST_F(SpeakerTimeline, FinishWritesTheSoundFileOnceUpToTheEnd) {
    const auto path = dir / "show.wav";
    sound(100);  // before start(): not part of the program's timeline
    useSoundFile(path);
    EXPECT_TRUE(timeline().empty());
    sound(1000);
    wait(5);
    noSound();
    ASSERT_TRUE(finish(7, error));
    // A 44-byte header and two bytes a sample: 7 ms is 336 samples, so 716 bytes. The end lies 2
    // ms after noSound(), and that silence is written too.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2 * sampleAt(7));
    // With the file gone, a second write would show by bringing it back.
    std::filesystem::remove(path);
    EXPECT_TRUE(finish(9, error));  // a second ending reports in: nothing more is written
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The file is recorded tone by tone as the run goes, in steps that fall anywhere in the
// synthesis' blocks: sample for sample what the whole timeline renders to at once.
TEST_F(SpeakerTimeline, TheFileRecordedAsTheRunGoesIsTheTimelineRenderedAtOnce) {
    const auto path = dir / "show.wav", atOnce = dir / "once.wav";
    useSoundFile(path);
    for (int i = 0; i < 40; ++i) {
        sound(300 + 37 * i);
        wait(1 + (i * 7) % 230);  // past several blocks and buffers, or within one
        if (i % 3 == 0) noSound();
        wait(i % 2);
    }
    noSound();
    wait(20);
    const std::vector<Tone> tones(timeline().begin(), timeline().end());
    const platform::Millis end = platform::host().clock().now();
    ASSERT_TRUE(finish(end, error)) << error;
    ASSERT_TRUE(writeWav(atOnce, tones, sampleAt(end), error)) << error;
    std::ifstream a(path, std::ios::binary), b(atOnce, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(a), {}},
        rendered{std::istreambuf_iterator<char>(b), {}};
    EXPECT_EQ(recorded.size(), 44u + 2 * sampleAt(end));
    EXPECT_TRUE(recorded == rendered);
}

TEST_F(SpeakerTimeline, WithoutSoundFileNothingIsWritten) {
    start(std::nullopt);
    sound(1000);
    EXPECT_TRUE(finish(10, error));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(SpeakerTimeline, UnwritableSoundFileReportsFailure) {
    useSoundFile(dir / "no" / "such" / "folder.wav");
    EXPECT_FALSE(finish(10, error));
    // Searching from position 0 only makes this a prefix test: the message begins with the path.
    EXPECT_EQ(error.rfind((dir / "no" / "such" / "folder.wav").string() + ": ", 0), 0u) << error;
}

TEST_F(SpeakerTimeline, VoiceDrainsAfterTheLastToneFades) {
    sound(1750);
    wait(5);
    noSound();
    platform::SoundStream& played = playback();
    std::vector<float> block(sampleAt(5));
    played.render(block);
    // The first 5 ms end just where the tone stops, so its fade is still to come; the second block
    // holds it.
    EXPECT_FALSE(played.drained());
    played.render(block);
    EXPECT_TRUE(played.drained());
    sound(60);
    EXPECT_FALSE(played.drained());
}

TEST_F(SpeakerTimeline, NextSoundSkipsSilencesAndWhatWasPlayed) {
    wait(10);
    noSound();
    wait(10);
    sound(500);
    wait(10);
    noSound();
    platform::SoundStream& played = playback();
    EXPECT_EQ(played.nextSound(), sampleAt(20));
    std::vector<float> block(sampleAt(25));
    played.render(block);
    // Rendering 25 ms has passed the tone's start at 20 ms, and only the silence at 30 ms lies
    // ahead.
    EXPECT_EQ(played.nextSound(), std::nullopt);
    wait(5);
    sound(700);
    EXPECT_EQ(played.nextSound(), sampleAt(35));
}

// The audio thread renders while the program adds tones (and the timeline reallocates).
TEST_F(SpeakerTimeline, RenderingOnAnotherThreadWhileTonesArrive) {
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    // These two need no atomics: the audio thread alone writes them, and they are read after
    // join().
    bool finite = true;
    std::int64_t rendered = 0;
    std::thread audio([&] {
        std::vector<float> block(480);
        while (!done) {
            playback().render(block);
            for (float x : block) finite = finite && std::isfinite(x);
            ++blocks;
            blocks.notify_all();
        }
        rendered = playback().position();
    });
    // The virtual clock lets the tones arrive at once, so the audio thread is waited for,
    // at the start, half-way and at the end, to be sure it renders while they arrive.
    const auto renderedOnceMore = [&] {
        const int seen = blocks;
        // A block finished between the load and the wait is not missed, as wait() returns at once
        // when the count no longer equals `now`.
        for (int now = seen; now == seen; now = blocks) blocks.wait(now);
    };
    for (int i = 0; i < 20000; ++i) {
        if (i % 10000 == 0) renderedOnceMore();
        sound(1300 + i % 700);
        wait(2);
    }
    noSound();
    renderedOnceMore();
    // Only after the last renderedOnceMore(), which would block for ever once the audio thread had
    // stopped.
    done = true;
    audio.join();
    EXPECT_EQ(timeline().size(), 20001u);
    EXPECT_GT(rendered, 0);
    EXPECT_TRUE(finite);
}

}  // namespace
}  // namespace speaker
