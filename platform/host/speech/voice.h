#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/host/speech/speech.h"

// Private to the speech module: the thread that talks to the speech service, and the queue
// of what the show's thread hands it. Handing over takes a lock that is never held across a
// call to the service, so the show never waits on the service.
namespace platform::speech {

class Voice {
public:
    // Starts the thread, which connects at once (automatic: once the screen reader is on).
    Voice(Mode mode, std::string_view client);
    // Lets the thread say what it was handed, waiting for it a bounded time: closeLimitMs, then
    // the service's connection is cut and it waits as long again; a thread still held in the
    // service's start after that is left to the process's end.
    ~Voice();

    static constexpr int closeLimitMs = 500;

    // An utterance, said after what is queued: its texts one to a line.
    void say(std::string text);
    // Stops what is being said and what is queued.
    void cancel();

    struct Shared;  // what the voice and its thread share; the thread may outlive the voice

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace platform::speech
