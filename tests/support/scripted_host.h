#pragma once

// The stand-in PC's host for in-process tests: a virtual clock, keys that arrive at chosen
// program times, hooks on the waits and key reads, and a record of what the program asked.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace testsupport {

class ScriptedHost final : public platform::Host {
public:
    struct TimedKey {
        platform::Millis at;  // the program time it arrives at
        platform::PcKey key;
    };

    // Set by the test.
    std::vector<TimedKey> keys;  // in the order they arrive
    bool displayAvailable = true;
    // A key wait with nothing queued and nothing to come ends the program with this code.
    int keysUsedUpCode = 3;
    // A poll with nothing queued and nothing to come ends the program too: a program that
    // polls then would poll for ever.
    bool endPollsWithoutKeys = false;
    std::function<void()> onWait;     // before every timed wait
    std::function<void()> onKeyRead;  // as the program reads the first code of a key
    std::function<void(int x, int y, std::string_view cp437)> onTextDrawn;
    std::function<void()> onCloseGraphics;  // before the screen goes

    // Recorded.
    int polls = 0, inputWaits = 0, keysRead = 0, screenChanges = 0, opens = 0, closes = 0;
    std::vector<platform::Millis> waitedUntil;
    std::string output;          // every character the console wrote
    platform::Surface opened{};  // the surface of the last openGraphics

    // A key that arrives at `at`, after those already set.
    void keyAt(platform::Millis at, std::uint8_t code = 'x') {
        keys.push_back({at, {false, code}});
    }
    std::size_t keysLeft() const { return keys.size() - next_; }

    platform::Clock& clock() override { return clock_; }
    void poll() override;
    void waitInput() override;
    void waitUntil(platform::Millis t) override;
    void keyRead() override;
    bool openGraphics(const platform::Surface& surface) override;
    void closeGraphics() override {
        ++closes;
        if (onCloseGraphics) onCloseGraphics();
    }
    void consoleOutput(std::string_view cp437) override { output += cp437; }
    void screenChanged() override { ++screenChanges; }
    void textDrawn(int x, int y, std::string_view cp437) override {
        if (onTextDrawn) onTextDrawn(x, y, cp437);
    }

private:
    void deliverBy(platform::Millis t);
    [[noreturn]] void usedUp() const;

    platform::VirtualClock clock_;
    std::size_t next_ = 0;
};

}  // namespace testsupport
