#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/clock/clock.h"

namespace platform {

struct TextScreen;

// What the graphics kit shows: one byte per pixel, values indexing `palette` (0xRRGGBB).
struct Surface {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels;
    std::span<const std::uint32_t> palette;
};

// The stand-in PC reaches this machine through one host. Every wait, poll and delay of the
// programs goes through it, so the host presents what changed and takes input there.
class Host {
public:
    virtual ~Host() = default;

    virtual Clock& clock() = 0;

    // Non-blocking: takes pending input into keyQueue(), presents what changed.
    virtual void poll() = 0;
    // Blocks until keyQueue() is not empty. A headless host whose key script is used up ends
    // the program here (exit code 3).
    virtual void waitInput() = 0;
    // Waits until program time t, presenting and taking input meanwhile.
    virtual void waitUntil(Millis t) = 0;

    // Called as the program reads the first code of a key (snapshots, key arrival times).
    virtual void keyRead() {}

    // Graphics: false when no display can be opened.
    virtual bool openGraphics(const Surface& surface) = 0;
    virtual void closeGraphics() = 0;

    // Text console: `output` is called with the characters of each write (line ends as
    // "\r\n"); `screenChanged` after every other change of the page, cursor or window.
    virtual void consoleOutput(std::string_view cp437) { (void)cp437; }
    virtual void screenChanged() {}

    // Graphics text: every string the kit draws, in drawing order, for a host that has a
    // reader for it (a web page's screen reader region).
    virtual void textDrawn(std::string_view cp437) { (void)cp437; }

    // Program end: present the last state, write the final snapshot, put the terminal back.
    virtual void finish(int exitCode) { (void)exitCode; }
};

Host& host();
void setHost(std::unique_ptr<Host> h);
// The current graphics surface, or nullptr in text mode (for snapshots).
const Surface* currentSurface();
void setCurrentSurface(const Surface* s);

}  // namespace platform
