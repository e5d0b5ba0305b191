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
#include <optional>
#include <vector>

#include "platform/files/files.h"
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
    putLe(&h[16], 16, 4);  // fmt chunk size
    putLe(&h[20], 1, 2);   // PCM
    putLe(&h[22], 1, 2);   // mono
    putLe(&h[24], sampleRate, 4);
    putLe(&h[28], sampleRate * 2, 4);  // bytes per second
    putLe(&h[32], 2, 2);               // block align
    putLe(&h[34], 16, 2);              // bits per sample
    std::memcpy(&h[36], "data", 4);
    putLe(&h[40], dataBytes, 4);
    return h;
}

// A WAV file being written: its header always describes the samples actually written, so
// the file is complete however writing ends (a full disk keeps the samples that fitted).
class WavFile {
public:
    // A new file beneath the path's folder that takes the name's place at once: a link there
    // is replaced, never written through; a FIFO or a device is refused, never waited on.
    explicit WavFile(const std::filesystem::path& path) {
        try {
            const files::Place place = files::placeOf(path);
            file_.emplace(place.folder.get(), place.name);
            file_->putInPlace();
        } catch (const files::FileError& e) {
            file_.reset();
            fail(e.what());
            return;
        }
        const auto h = header(0);
        if (file_->writeAt(h, 0) != h.size()) fail(std::strerror(errno));
    }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile() { close(); }

    bool ok() const { return error_.empty(); }
    // Why writing failed (the first failure).
    const std::string& error() const { return error_; }

    // Ends the file where it is, for a reason of the caller's.
    void stop(const char* why) { fail(why); }

    void write(std::span<const float> samples) {
        if (!ok()) return;
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // In double the product is exact, so its rounding is the same on every machine.
            const double x = std::clamp(samples[i], -1.0f, 1.0f);
            const auto v = static_cast<std::int16_t>(std::lround(x * 32767.0));
            putLe(&bytes[2 * i], static_cast<std::uint16_t>(v), 2);
        }
        const std::size_t n = file_->writeAt(bytes, headerSize + std::uint64_t(dataBytes_));
        // Whole samples only: half of one written at a full disk is cut off again.
        dataBytes_ += static_cast<std::uint32_t>(n & ~std::size_t(1));
        if (n == bytes.size()) return;
        fail(std::strerror(errno));
        if (::ftruncate(file_->fd(), headerSize + off_t(dataBytes_)) != 0)
            fail(std::strerror(errno));
    }

    // Patches the header (its blocks are there already, so this holds on a full disk too)
    // and closes; false when anything failed.
    bool close() {
        if (!file_) return ok();
        const auto h = header(dataBytes_);
        if (file_->writeAt(h, 0) != h.size()) fail(std::strerror(errno));
        if (!file_->close()) fail(std::strerror(errno));
        file_.reset();
        return ok();
    }

private:
    void fail(const char* why) {
        if (error_.empty()) error_ = why;
    }

    std::optional<files::NewFile> file_;
    std::string error_;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace

bool writeWav(const std::filesystem::path& path, std::span<const Tone> tones,
              std::int64_t sampleCount, std::string& error, std::int64_t limit) {
    WavFile file(path);
    Voice voice;
    std::vector<float> block(blockSamples);
    std::int64_t left = std::clamp<std::int64_t>(sampleCount, 0, limit);
    while (left > 0 && file.ok()) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, blockSamples));
        render(tones, voice, std::span(block).first(n));
        file.write(std::span(block).first(n));
        left -= static_cast<std::int64_t>(n);
    }
    // What a header can count is written whole; the rest is lost, and the run says so.
    if (sampleCount > limit)
        file.stop("the sound is longer than a WAV file holds (4 GB); the file ends there");
    if (file.close()) return true;
    error = path.string() + ": " + file.error();
    return false;
}

}  // namespace speaker
