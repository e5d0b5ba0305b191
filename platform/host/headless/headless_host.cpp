#include "platform/host/headless/headless_host.h"

#include <iostream>
#include <vector>

namespace platform {

namespace {

// Feeds the key script: a key arrives its `after` ms of program time after the previous key
// was read (the first one after the start), so one script key at most waits in the queue.
class KeyScript {
public:
    explicit KeyScript(std::vector<ScriptKey> keys) : keys_(std::move(keys)) {}

    // The delivered key is still in the queue, not read yet.
    bool waiting() const { return delivered_ && !read_ && !keyQueue().empty(); }
    bool usedUp() const { return next_ >= keys_.size(); }
    // Arrival time of the next key; only meaningful while it is not delivered and not used up.
    Millis nextArrival() const { return lastRead_ + keys_[next_].after; }
    bool canDeliver() const { return !usedUp() && !waiting(); }

    void deliver() {
        keyQueue().push(keys_[next_++].key);
        delivered_ = true;
        read_ = false;
    }

    void keyRead(Millis now) {
        lastRead_ = now;
        read_ = true;
    }

private:
    std::vector<ScriptKey> keys_;
    std::size_t next_ = 0;
    Millis lastRead_ = 0;
    bool delivered_ = false;
    bool read_ = false;
};

class HeadlessHost final : public Host {
public:
    HeadlessHost(std::vector<ScriptKey> keys, std::string scriptName)
        : script_(std::move(keys)), scriptName_(std::move(scriptName)) {}

    Clock& clock() override { return clock_; }

    void poll() override {
        deliverBy(clock_.now());
        if (!keyQueue().empty()) {
            emptyPolls_ = 0;
            return;
        }
        if (script_.usedUp()) scriptUsedUp();
        // A program that spins on the key test would never move virtual time on, so after many
        // empty polls with no time passed the next key's time has come. A few polls in a row
        // are no spin: an animation tests for a key before each of its pieces.
        if (clock_.now() != lastEmptyPoll_) emptyPolls_ = 0;
        lastEmptyPoll_ = clock_.now();
        if (++emptyPolls_ >= spinPolls) {
            clock_.waitUntil(script_.nextArrival());
            deliverBy(clock_.now());
            emptyPolls_ = 0;
        }
    }

    void waitInput() override {
        if (!keyQueue().empty()) return;
        if (!script_.canDeliver()) scriptUsedUp();
        clock_.waitUntil(script_.nextArrival());
        script_.deliver();
    }

    void waitUntil(Millis t) override {
        deliverBy(t);
        clock_.waitUntil(t);
    }

    void keyRead() override { script_.keyRead(clock_.now()); }

    bool openGraphics(const Surface&) override { return true; }
    void closeGraphics() override {}

private:
    void deliverBy(Millis t) {
        if (script_.canDeliver() && script_.nextArrival() <= t) script_.deliver();
    }

    [[noreturn]] void scriptUsedUp() {
        std::cerr << "headless run: the program waits for a key and " << scriptName_
                  << " is used up\n";
        throw ProgramExit{exitcode::keysUsedUp};
    }

    VirtualClock clock_;
    KeyScript script_;
    std::string scriptName_;
    static constexpr int spinPolls = 1000;
    Millis lastEmptyPoll_ = -1;
    int emptyPolls_ = 0;
};

}  // namespace

std::unique_ptr<Host> makeHeadlessHost(std::vector<ScriptKey> keys, std::string script) {
    return std::make_unique<HeadlessHost>(std::move(keys), std::move(script));
}

}  // namespace platform
