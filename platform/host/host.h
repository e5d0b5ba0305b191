#pragma once

// The stand-in PC's one way to this machine. Everything a host shows or takes is described
// here, so that a host needs nothing of the modules that use it.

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

namespace platform {

// What the graphics kit shows: one byte per pixel, values indexing `palette` (0xRRGGBB).
struct Surface {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels;
    std::span<const std::uint32_t> palette;
};

// The PC's 16 colours (0xRRGGBB), in the order of their numbers: the text attributes' and the
// kit's default palette.
constexpr std::array<std::uint32_t, 16> standardColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Text modes: the BIOS mode number; a mode of more than 25 rows carries the tall marker.
namespace textmode {
constexpr int bw40 = 0, c40 = 1, bw80 = 2, c80 = 3, mono = 7;
constexpr int tall = 0x100;  // c80 | tall: 80 columns, 50 rows
}  // namespace textmode

// What the text console shows: video page, mode, window, cursor, attributes.
// Positions here are 0-based screen cells; the console's interface converts.
struct TextScreen {
    static constexpr int maxColumns = 80;
    static constexpr int maxRows = 50;

    // The video page as the hardware lays it out: cells of (character, attribute), row after
    // row, `columns` cells to a row. The first 4000 bytes are what the installer saves.
    std::array<std::uint8_t, maxColumns * maxRows * 2> page{};

    int mode = textmode::c80;
    int columns = 80;
    int rows = 25;
    int cursorX = 0, cursorY = 0;                         // screen cell of the cursor
    int winLeft = 0, winTop = 0, winRight = 79, winBottom = 24;  // inclusive screen cells
    std::uint8_t attr = 0x07;
    std::uint8_t normalAttr = 0x07;

    std::uint8_t& charAt(int x, int y) { return page[(y * columns + x) * 2]; }
    std::uint8_t& attrAt(int x, int y) { return page[(y * columns + x) * 2 + 1]; }
    std::uint8_t charAt(int x, int y) const { return page[(y * columns + x) * 2]; }
    std::uint8_t attrAt(int x, int y) const { return page[(y * columns + x) * 2 + 1]; }
};

// PC key codes: an ordinary key is one code, an extended key is 0 followed by its scan code.
namespace key {
constexpr std::uint8_t backspace = 8, tab = 9, enter = 13, esc = 27;
constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77, home = 71, end = 79,
                       pgUp = 73, pgDn = 81, ins = 82, del = 83;
constexpr std::uint8_t f1 = 59;  // f1..f10 are 59..68
constexpr std::uint8_t f11 = 133, f12 = 134;
// Scan code of Alt with a letter ('a'..'z' or 'A'..'Z'); 0 for anything else. Alt-Q is 16.
constexpr std::uint8_t altScan(char letter) {
    // Scan codes of the letter keys on the PC keyboard, 'a' to 'z'.
    constexpr std::uint8_t scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'a' && letter <= 'z') return scans[letter - 'a'];
    if (letter >= 'A' && letter <= 'Z') return scans[letter - 'A'];
    return 0;
}
}  // namespace key

// One key of a key script: it arrives `after` ms of program time after the previous key was
// read.
struct ScriptKey {
    Millis after = 0;
    bool extended = false;   // true: 0 then `code` (a scan code)
    std::uint8_t code = 0;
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
    void push(bool extended, std::uint8_t code) { extended ? pushExtended(code) : pushChar(code); }
    void push(const ScriptKey& k) { push(k.extended, k.code); }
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

// Code page 437, the PC's character set, to and from Unicode (one table, written out in cp437.cpp).
namespace cp437 {
char32_t toUnicode(std::uint8_t ch);
std::string toUtf8(std::string_view cp437);
std::string toUtf8(std::uint8_t ch);
// The code page 437 byte for a Unicode character, or '?' where it has none.
std::uint8_t fromUnicode(char32_t cp);
}  // namespace cp437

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

    // Text console: `output` is called with the characters of each write (line ends as
    // "\r\n"); `screenChanged` after every other change of the page, cursor or window.
    virtual void consoleOutput(std::string_view cp437) { (void)cp437; }
    virtual void screenChanged() {}

    // Graphics text: every string the kit draws, in drawing order, for a host that has a
    // reader for it (a web page's screen reader region).
    // (x, y) is where the kit draws it, in the style in force.
    virtual void textDrawn(int x, int y, std::string_view cp437) {
        (void)x, (void)y, (void)cp437;
    }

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
