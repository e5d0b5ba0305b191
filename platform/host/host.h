#pragma once

// The stand-in PC's one way to this machine. Everything a host shows or takes is described
// here and in the PC's own types (pc.h), so that a host needs nothing of the modules that use
// it. The runner, the backends, the machine's own modules and the tests see this header; the
// programs never do.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock/clock.h"
#include "platform/host/icon.h"
#include "platform/pc/pc.h"

namespace platform {

// One key of a key script: it arrives `after` ms of program time after the previous key was
// read.
struct ScriptKey {
    Millis after = 0;
    PcKey key;
};

// The keyboard buffer shared by every host: hosts push keys, the console reads codes.
// Nothing flushes it.
class KeyQueue {
public:
    void pushChar(std::uint8_t code) { codes_.push_back(code); }
    void pushExtended(std::uint8_t scan) {
        codes_.push_back(0);
        codes_.push_back(scan);
    }
    void push(PcKey k) { k.extended ? pushExtended(k.code) : pushChar(k.code); }
    bool empty() const { return codes_.empty(); }
    std::size_t size() const { return codes_.size(); }

    // Removes and returns the next code; `startsKey` tells whether it is the first code of a
    // key (not the scan code that follows a 0).
    std::optional<std::uint8_t> pop(bool* startsKey = nullptr);

    void clear() {
        codes_.clear();
        midExtended_ = false;
    }

private:
    std::deque<std::uint8_t> codes_;
    bool midExtended_ = false;
};

// The speaker's tones as a host sounds them: samples at 48 kHz in program time, rendered on
// the host's audio thread while the program adds tones. One stream per machine.
class SoundStream {
public:
    static constexpr int sampleRate = 48000;
    // The sample at which something stamped at program time t happens: 2 ms is 96 samples.
    static constexpr std::int64_t sampleAt(Millis t) { return t * sampleRate / 1000; }

    virtual ~SoundStream() = default;

    // For the program's thread: the tones so far, and whether the last one sounds.
    virtual std::size_t tones() const = 0;
    virtual bool sounding() const = 0;
    // Builds what rendering needs now, a few milliseconds of work that the first render would
    // otherwise do on the audio thread, making the first buffer late.
    virtual void prepare() = 0;

    // For the audio thread, or with it held. Samples are in -1..1.
    virtual std::int64_t position() const = 0;  // the next sample to render
    virtual void render(std::span<float> out) = 0;
    // To `sample` without rendering what lies between (the device was paused): the tones up to
    // it come into force and the sound fades in from there, without a click.
    virtual void seek(std::int64_t sample) = 0;
    // Where the first sounding tone not reached yet begins; none when there is none.
    virtual std::optional<std::int64_t> nextSound() const = 0;
    // Every tone so far played, and the sound has fallen silent.
    virtual bool drained() const = 0;
};

// Thrown by a routine that never returns; the runner catches it, closes the host and returns
// the code. A host throws it too, when the machine is switched off under the program.
struct ProgramExit {
    int code = 0;
};

// Every wait, poll and delay of the programs goes through the host, so the host presents
// what changed and takes input there.
class Host {
public:
    virtual ~Host() = default;

    virtual Clock& clock() = 0;

    // Non-blocking: takes pending input into keyQueue(), presents what changed.
    virtual void poll() = 0;
    // Blocks until keyQueue() is not empty. A host that can take no more keys ends the
    // program here (ProgramExit with code 3).
    virtual void waitInput() = 0;
    // Waits until program time t, presenting and taking input meanwhile.
    virtual void waitUntil(Millis t) = 0;

    // Called as the program reads the first code of a key (snapshots, key arrival times).
    virtual void keyRead() {}

    // Graphics: false when no display can be opened. The surface stays valid until
    // closeGraphics().
    virtual bool openGraphics(const Surface& surface) = 0;
    virtual void closeGraphics() = 0;
    // What failed when openGraphics() did on a machine that has a display (its window could
    // not open there); empty when there is no display at all.
    virtual std::string graphicsFailure() const { return {}; }

    // Text console: `output` is called with the characters of each write (line ends as
    // "\r\n"); `screenChanged` after every other change of the page, cursor or window.
    virtual void consoleOutput(std::string_view cp437) { (void)cp437; }
    virtual void screenChanged() {}

    // Graphics text: every string the kit draws, in drawing order, for a host that has a
    // reader for it (a web page's screen reader region).
    // (x, y) is where the kit draws it, in the style in force.
    virtual void textDrawn(int x, int y, std::string_view cp437) { (void)x, (void)y, (void)cp437; }

    // Program end: present the last state, put the terminal back.
    virtual void finish(int exitCode) { (void)exitCode; }
};

// The machine's host, through which the modules reach this machine; set by whoever starts
// the machine (the runner, a test). Until then a stand-in takes the notifications and
// refuses every wait with std::logic_error.
Host& host();
void setHost(std::unique_ptr<Host> h);
KeyQueue& keyQueue();

}  // namespace platform
