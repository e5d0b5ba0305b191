#include "platform/speaker/wav.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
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

// A WAV file being written: its header always describes the samples actually written, so
// the file is complete however writing ends.
class WavFile {
public:
    explicit WavFile(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (!file_) return;
        const auto h = header(0);
        ok_ = std::fwrite(h.data(), 1, h.size(), file_.get()) == h.size();
    }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile() { close(); }

    bool ok() const { return file_ && ok_; }

    void write(std::span<const float> samples) {
        if (!ok()) return;
        std::vector<std::uint8_t> bytes(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float x = std::clamp(samples[i], -1.0f, 1.0f);
            const auto v = static_cast<std::int16_t>(std::lround(x * 32767.0f));
            putLe(&bytes[2 * i], static_cast<std::uint16_t>(v), 2);
        }
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
            ok_ = false;
            return;
        }
        dataBytes_ += static_cast<std::uint32_t>(bytes.size());
    }

    // Patches the header and closes; false when anything failed.
    bool close() {
        if (!file_) return false;
        const auto h = header(dataBytes_);
        if (std::fseek(file_.get(), 0, SEEK_SET) != 0 ||
            std::fwrite(h.data(), 1, h.size(), file_.get()) != h.size())
            ok_ = false;
        if (std::fclose(file_.release()) != 0) ok_ = false;
        return ok_;
    }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    bool ok_ = false;
    std::uint32_t dataBytes_ = 0;
};

}  // namespace

bool writeWav(const std::filesystem::path& path, std::span<const Tone> tones,
              std::int64_t sampleCount, std::string& error) {
    errno = 0;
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
    error = path.string() + ": " + (errno ? std::strerror(errno) : "write failed");
    return false;
}

}  // namespace speaker
