#include "platform/speaker/wav.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files/files.h"
#include "platform/speaker/speaker.h"
#include "platform/speaker/synth.h"

namespace speaker {
namespace {

constexpr int headerSize = 44;
constexpr std::size_t blockSamples = 4800;      // 100 ms rendered at a time
constexpr std::size_t bufferBytes = 64 * 1024;  // written in steps of about 0.7 s of sound

// Plain arithmetic: a signal handler writes the header too.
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

// What a handler of an ending signal needs of the recording being made, in plain storage
// it may read: filled before `armed` is set.
struct AtSignal {
    volatile std::sig_atomic_t armed = 0;
    int folder = -1, fd = -1;
    std::array<char, NAME_MAX + 1> temporary{}, name{};
    std::atomic<std::uint32_t> dataBytes{0};  // the samples' bytes on the disk
};
AtSignal atSignal;

bool copyName(std::array<char, NAME_MAX + 1>& to, const std::string& name) {
    if (name.size() >= to.size()) return false;
    std::memcpy(to.data(), name.c_str(), name.size() + 1);
    return true;
}

}  // namespace

struct Recording::File {
    std::filesystem::path path;
    std::int64_t limit = maxWavSamples;
    files::Fd folder;
    std::optional<files::NewFile> file;
    std::string error;    // the first failure
    bool failed = false;  // a write failed: the file is not put in place
    bool cut = false;     // the limit was reached
    Voice voice;
    std::vector<float> block = std::vector<float>(blockSamples);
    std::vector<std::uint8_t> pending;  // rendered, not written yet
    std::uint32_t dataBytes = 0;        // written

    void fail(const std::string& why) {
        if (error.empty()) error = why;
        failed = true;
        atSignal.armed = 0;
    }

    void flush() {
        if (failed || pending.empty()) return;
        const std::size_t n = file->writeAt(pending, headerSize + std::uint64_t(dataBytes));
        // Whole samples only: half of one at a full disk counts for nothing.
        dataBytes += static_cast<std::uint32_t>(n & ~std::size_t(1));
        atSignal.dataBytes = dataBytes;
        if (n < pending.size()) fail(std::strerror(errno));
        pending.clear();
    }
};

Recording::Recording(SoundFile sound, std::int64_t limit) : file_(std::make_unique<File>()) {
    File& f = *file_;
    f.path = sound.path;
    f.limit = limit;
    try {
        files::Place place = sound.place ? std::move(*sound.place) : files::placeOf(sound.path);
        f.folder = std::move(place.folder);
        f.file.emplace(f.folder.get(), place.name);
        const auto h = header(0);
        if (f.file->writeAt(h, 0) != h.size()) f.fail(std::strerror(errno));
        if (f.failed || !copyName(atSignal.temporary, f.file->temporaryName()) ||
            !copyName(atSignal.name, place.name))
            return;
    } catch (const files::FileError& e) {
        f.fail(e.what());
        return;
    }
    atSignal.folder = f.folder.get();
    atSignal.fd = f.file->fd();
    atSignal.dataBytes = 0;
    atSignal.armed = 1;
}

Recording::~Recording() {
    atSignal.armed = 0;  // before the temporary goes
}

void Recording::renderUpTo(std::span<const Tone> tones, std::int64_t until) {
    File& f = *file_;
    if (until > f.limit) f.cut = true;
    const std::int64_t end = std::min(until, f.limit);
    while (!f.failed && f.voice.position < end) {
        const auto n =
            static_cast<std::size_t>(std::min<std::int64_t>(end - f.voice.position, blockSamples));
        const std::span<float> block = std::span(f.block).first(n);
        render(tones, f.voice, block);
        const std::size_t at = f.pending.size();
        f.pending.resize(at + 2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            // In double the product is exact, so its rounding is the same on every machine.
            const double x = std::clamp(block[i], -1.0f, 1.0f);
            const auto v = static_cast<std::int16_t>(std::lround(x * 32767.0));
            putLe(&f.pending[at + 2 * i], static_cast<std::uint16_t>(v), 2);
        }
        if (f.pending.size() >= bufferBytes) f.flush();
    }
}

bool Recording::finish(std::string& error) {
    File& f = *file_;
    f.flush();
    // From here the program puts the file in place, or drops it.
    atSignal.armed = 0;
    if (!f.failed) {
        const auto h = header(f.dataBytes);
        if (f.file->writeAt(h, 0) != h.size()) f.fail(std::strerror(errno));
    }
    // A copy closed first: a write the host could not finish shows while the old file stays.
    if (!f.failed) {
        const int copy = ::fcntl(f.file->fd(), F_DUPFD_CLOEXEC, 0);
        if (copy < 0 || (::close(copy) != 0 && errno != EINTR)) f.fail(std::strerror(errno));
    }
    if (!f.failed) {
        try {
            f.file->putInPlace();
            if (!f.file->close()) f.fail(std::strerror(errno));
        } catch (const files::FileError& e) {
            f.fail(e.what());
        }
    }
    f.file.reset();  // not in place: the temporary goes
    // What a header can count is in place; the rest is lost, and the run says so.
    if (f.cut && f.error.empty())
        f.error = "the sound is longer than a WAV file holds (4 GB); the file ends there";
    if (f.error.empty()) return true;
    error = f.path.string() + ": " + f.error;
    return false;
}

void placeRecordingAtSignal() noexcept {
    if (!atSignal.armed) return;
    atSignal.armed = 0;
    const std::uint32_t bytes = atSignal.dataBytes;
    const auto h = header(bytes);
    if (::pwrite(atSignal.fd, h.data(), h.size(), 0) == static_cast<ssize_t>(h.size()) &&
        ::ftruncate(atSignal.fd, headerSize + off_t(bytes)) == 0)
        ::renameat(atSignal.folder, atSignal.temporary.data(), atSignal.folder,
                   atSignal.name.data());
}

bool writeWav(const std::filesystem::path& path, std::span<const Tone> tones,
              std::int64_t sampleCount, std::string& error, std::int64_t limit) {
    Recording recording(path, limit);
    recording.renderUpTo(tones, std::max<std::int64_t>(sampleCount, 0));
    return recording.finish(error);
}

}  // namespace speaker
