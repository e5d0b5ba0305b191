#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace testsupport {

// A stand-in for speech-dispatcher: its protocol (SSIP, text lines over a Unix socket) well
// enough for libspeechd, recording what its clients ask. A client finds it by SPEECHD_ADDRESS
// set to address().
class SsipStandIn {
public:
    struct Heard {
        enum Kind { connected, said, cancelled, command, closed } kind;
        std::string text;  // said: the message, its lines joined by '\n'; command: the line
        bool operator==(const Heard&) const = default;
    };

    // A service that answers, or one that hangs: from the start, or once asked to speak.
    enum class Answering { always, never, notToSpeak };
    explicit SsipStandIn(Answering answering = Answering::always);
    ~SsipStandIn();
    SsipStandIn(const SsipStandIn&) = delete;
    SsipStandIn& operator=(const SsipStandIn&) = delete;

    std::string address() const { return "unix_socket:" + socket_.string(); }

    std::vector<Heard> heard() const;
    // The messages said, in order.
    std::vector<std::string> said() const;
    // Waits until `ready` holds for what was heard, or `limit` has passed; false then.
    bool waitFor(const std::function<bool(const std::vector<Heard>&)>& ready,
                 std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

private:
    void serve();
    void record(Heard h);

    const Answering answering_;
    TempFolder folder_;
    std::filesystem::path socket_;
    int listening_ = -1;
    int wake_[2] = {-1, -1};  // written to end serve()
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<Heard> heard_;
    std::thread thread_;
};

}  // namespace testsupport
