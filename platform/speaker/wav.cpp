#include "platform/speaker/wav.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/speaker/synth.h"

namespace speaker {
namespace {

constexpr int headerSize = 44;
constexpr std::size_t blockSamples = 4800;  // 100 ms at a time: a long show never sits in memory

void putLe(std::uint8_t* at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::array<std::uint8_t, headerSize> header(std::uint32_t dataBytes) {
    std::array<std::uint8_t, headerSize> h{};
    std::memcpy(&h[0], "RIFF", 4);
    putLe(&h[4], 36 + dataBytes, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    putLe(&h[16], 16, 4);              // fmt chunk size
    putLe(&h[20], 1, 2);               // PCM
    putLe(&h[22], 1, 2);               // mono
    putLe(&h[24], sampleRate, 4);
    putLe(&h[28], sampleRate * 2, 4);  // bytes per second
    putLe(&h[32], 2, 2);               // block align
    putLe(&h[34], 16, 2);              // bits per sample
    std::memcpy(&h[36], "data", 4);
    putLe(&h[40], dataBytes, 4);
    return h;
}

// Writes all of `bytes` at `offset`, or as much as the file takes; the count written.
std::size_t writeAt(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// A WAV file being written: its header always describes the samples actually written, so
// the file is complete however writing ends (a full disk keeps the samples that fitted).
class WavFile {
public:
    // Never waits on the open, and writes only a regular file: a FIFO or a device is refused.
    explicit WavFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                     0666)) {
        if (fd_ < 0) {
            fail(errno == ENXIO ? "not a regular file" : std::strerror(errno));
            return;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(std::exchange(fd_, -1));
            fail("not a regular file");
            return;
        }
        const auto h = header(0);
        if (writeAt(fd_, h, 0) != h.size()) fail(std::strerror(errno));
    }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile() { close(); }

    bool ok() const { return error_.empty(); }
    // Why writing failed (the first failure).
    const std::string& error() const { return error_; }

    void write(std::span<const float> samples) {
        if (!ok()) return;
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float x = std::clamp(samples[i], -1.0f, 1.0f);
            const auto v = static_cast<std::int16_t>(std::lround(x * 32767.0f));
            putLe(&bytes[2 * i], static_cast<std::uint16_t>(v), 2);
        }
        const std::size_t n = writeAt(fd_, bytes, headerSize + off_t(dataBytes_));
        // Whole samples only: half of one written at a full disk is cut off again.
        dataBytes_ += static_cast<std::uint32_t>(n & ~std::size_t(1));
        if (n == bytes.size()) return;
        fail(std::strerror(errno));
        if (::ftruncate(fd_, headerSize + off_t(dataBytes_)) != 0) fail(std::strerror(errno));
    }

    // Patches the header (its blocks are there already, so this holds on a full disk too)
    // and closes; false when anything failed.
    bool close() {
        if (fd_ < 0) return ok();
        const auto h = header(dataBytes_);
        if (writeAt(fd_, h, 0) != h.size()) fail(std::strerror(errno));
        if (::close(std::exchange(fd_, -1)) != 0) fail(std::strerror(errno));
        return ok();
    }

private:
    void fail(const char* why) {
        if (error_.empty()) error_ = why;
    }

    int fd_;
    std::string error_;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace

bool writeWav(const std::filesystem::path& path, std::span<const Tone> tones,
              std::int64_t sampleCount, std::string& error) {
    WavFile file(path);
    Voice voice;
    std::vector<float> block(blockSamples);
    std::int64_t left = std::clamp<std::int64_t>(sampleCount, 0, maxWavSamples);
    while (left > 0 && file.ok()) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, blockSamples));
        render(tones, voice, std::span(block).first(n));
        file.write(std::span(block).first(n));
        left -= static_cast<std::int64_t>(n);
    }
    if (file.close()) return true;
    error = path.string() + ": " + file.error();
    return false;
}

}  // namespace speaker
