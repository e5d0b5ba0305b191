#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/speaker/speaker.h"
#include "platform/speaker/synth.h"

namespace speaker {

// The most samples a WAV file holds: the whole file, header included, stays within what its
// 32-bit sizes count.
inline constexpr std::int64_t maxWavSamples = (0xFFFFFFFFll - 44) / 2;

// A 16-bit mono PCM WAV file at 48 kHz, recorded as the run goes. It is written as a
// temporary beside its name and takes the name's place only when whole: at finish(), or at
// an ending signal (speaker.h), each time with a header that counts exactly the
// samples it holds. A write that fails (a full disk, the file-size limit) takes the temporary
// away: the name keeps what it had. One recording at a time.
class Recording {
public:
    // The temporary is made now, beneath the path's folder; a failure shows at finish().
    // Past `limit` samples nothing more is written, and finish() says so.
    explicit Recording(SoundFile file, std::int64_t limit = maxWavSamples);
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    // Not finished: the temporary goes, the name keeps what it had.
    ~Recording();

    // Renders `tones` (in time order) on up to sample `until` into the file.
    void renderUpTo(std::span<const Tone> tones, std::int64_t until);

    // Puts the file in the name's place with its exact header. False with `error` ("path:
    // reason") when a write failed (the name then keeps what it had) or the limit cut the
    // recording short (the file holds what came before it).
    bool finish(std::string& error);

private:
    struct File;
    std::unique_ptr<File> file_;
};

// Samples [0, sampleCount) of `tones` as a WAV file at `path`, by a Recording.
bool writeWav(const std::filesystem::path& path, std::span<const Tone> tones,
              std::int64_t sampleCount, std::string& error, std::int64_t limit = maxWavSamples);

}  // namespace speaker
