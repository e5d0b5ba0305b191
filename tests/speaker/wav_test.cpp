/*
 * Checks writeWav by the bytes and files it leaves: header fields, samples against a direct render
 * of the same tones, lengths, refused targets and failed writes. The tests write into a folder the
 * fixture makes and removes; contents are read back with readFile and numbers taken out of them
 * with le. Expected sizes rest on a 44-byte header and two bytes a sample.
 */
#include "platform/speaker/speaker_testing.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <csignal>
#include <vector>

namespace speaker {
namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Little-endian: the loop starts at the highest byte, so b[at] ends up lowest. Bytes 80 BB 00 00
// go 0, 0, 0xBB, 0xBB80, which is 48000. Nothing checks the range, so callers assert the file's
// size first.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

class SpeakerWav : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("speaker-wav-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SpeakerWav, HeaderDescribesMono16BitAt48kHzAndTheSamplesMatchTheSynthesis) {
    const std::vector<Tone> tones = {{1, 1300}, {3, 1500}, {8, 0}};
    const std::int64_t count = sampleAt(10);
    std::string error;
    ASSERT_TRUE(writeWav(dir / "a.wav", tones, count, error)) << error;
    const auto b = readFile(dir / "a.wav");
    ASSERT_EQ(b.size(), 44u + 2 * count);
    EXPECT_EQ(std::memcmp(&b[0], "RIFF", 4), 0);
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(&b[8], "WAVEfmt ", 8), 0);
    EXPECT_EQ(le(b, 16, 4), 16u);
    EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(le(b, 24, 4), 48000u);
    EXPECT_EQ(le(b, 28, 4), 96000u);
    EXPECT_EQ(le(b, 32, 2), 2u);
    EXPECT_EQ(le(b, 34, 2), 16u);
    EXPECT_EQ(std::memcmp(&b[36], "data", 4), 0);
    EXPECT_EQ(le(b, 40, 4), 2u * count);

    std::vector<float> expected(count);
    Voice voice;
    render(tones, voice, expected);
    int nonZero = 0;
    for (std::int64_t n = 0; n < count; ++n) {
        // le gives an unsigned number; the cast brings the sign back, so 0xFFFF is -1.
        const auto v = static_cast<std::int16_t>(le(b, 44 + 2 * n, 2));
        // Rounded to the nearest step: the product is exact in a double.
        ASSERT_LE(std::abs(v - double(expected[n]) * 32767), 0.5) << n;
        nonZero += v != 0;
    }
    // The tones last from 1 to 8 ms, 336 samples; asking for more than 288 leaves room for zero
    // crossings, yet catches a file and a render that agree only because both are silent.
    EXPECT_GT(nonZero, sampleAt(6));
    // Nothing sounds before the first stamp, at 1 ms.
    for (std::int64_t n = 0; n < sampleAt(1); ++n) EXPECT_EQ(le(b, 44 + 2 * n, 2), 0u);
}

TEST_F(SpeakerWav, LongerThanOneBlockAndEmpty) {
    std::string error;
    const std::vector<Tone> tones = {{0, 60}, {1000, 0}};
    // 72007 samples, no round number, and half a second past the last tone: the length comes from
    // the count, not from the timeline.
    ASSERT_TRUE(writeWav(dir / "long.wav", tones, sampleAt(1500) + 7, error));
    EXPECT_EQ(std::filesystem::file_size(dir / "long.wav"), 44u + 2 * (sampleAt(1500) + 7));
    ASSERT_TRUE(writeWav(dir / "empty.wav", {}, 0, error));
    const auto b = readFile(dir / "empty.wav");
    ASSERT_EQ(b.size(), 44u);
    EXPECT_EQ(le(b, 40, 4), 0u);
}

TEST_F(SpeakerWav, UnwritablePathFailsWithItsName) {
    std::string error;
    EXPECT_FALSE(writeWav(dir / "missing" / "a.wav", {}, 100, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(SpeakerWav, AFifoOrADeviceIsRefusedWithoutWaitingALinkIsReplaced) {
    const std::vector<Tone> tones = {{0, 440}};
    const auto fifo = dir / "fifo";
    // Opening a FIFO for writing blocks until a reader comes, and none does here, so a plain open
    // would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/null")}) {
        std::string error;
        EXPECT_FALSE(writeWav(path, tones, 100, error)) << path;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    std::ofstream(dir / "elsewhere") << "keep";
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link.wav");
    std::string error;
    ASSERT_TRUE(writeWav(dir / "link.wav", tones, 100, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.wav"));
    EXPECT_EQ(std::filesystem::file_size(dir / "link.wav"), 44u + 200);
    EXPECT_EQ(readFile(dir / "elsewhere"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

// A timeline longer than a WAV file holds: written up to the limit with a header that counts
// it, and a failure that says why (the real limit, 4 GB, by a smaller one).
TEST_F(SpeakerWav, PastTheLimitTheFileEndsThereAndTheWritingFails) {
    const std::vector<Tone> tones = {{0, 440}};
    std::string error;
    // The last argument is the limit in samples: 1000 just fits, one more fails.
    EXPECT_TRUE(writeWav(dir / "at.wav", tones, 1000, error, 1000)) << error;
    EXPECT_FALSE(writeWav(dir / "past.wav", tones, 1001, error, 1000));
    EXPECT_EQ(error, (dir / "past.wav").string() +
                         ": the sound is longer than a WAV file holds (4 GB); the file ends there");
    const auto b = readFile(dir / "past.wav");
    ASSERT_EQ(b.size(), 44u + 2000);
    EXPECT_EQ(le(b, 4, 4), 36u + 2000);
    EXPECT_EQ(le(b, 40, 4), 2000u);
}

// A disk that fills up during the writing: the file size limit of a child process stands for
// it. The user's old file at the name stays as it was, and the temporary goes.
TEST_F(SpeakerWav, AFullDiskKeepsTheOldFileAndLeavesNothingElse) {
    const auto path = dir / "full.wav";
    std::ofstream(path) << "the old song";
    const std::vector<Tone> tones = {{0, 440}};
    constexpr rlim_t limit = 44 + 10001;  // an odd size: half a sample would fit
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot normally be raised again.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises SIGXFSZ, which kills by default; ignored, the write fails
        // with an error as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        std::string error;
        // The child leaves by _exit, so it never reaches TearDown, which would delete the folder
        // the parent still checks. Code 0 means that writeWav failed and named the file.
        const bool ok = writeWav(path, tones, sampleAt(1000), error);
        ::_exit(!ok && error.find("full.wav") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writeWav did not fail";
    const auto b = readFile(path);
    EXPECT_EQ(std::string(b.begin(), b.end()), "the old song");
    // The one entry is full.wav itself; a leftover temporary would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

}  // namespace
}  // namespace speaker
