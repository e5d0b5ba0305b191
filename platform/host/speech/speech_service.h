#pragma once

#include <libspeechd.h>

#include <memory>
#include <string>
#include <string_view>

// Private to the speech module: one connection to speech-dispatcher through libspeechd. Every
// call is a round trip to the service, made on the voice's thread only.

namespace platform::speech {

class SpeechService {
public:
    // The service at SPEECHD_ADDRESS, or the session's own, started if need be (only then: an
    // address given names a service someone else starts). Null with `error` set when none answers.
    static std::unique_ptr<SpeechService> open(std::string_view client, std::string& error);
    ~SpeechService();

    SpeechService(const SpeechService&) = delete;
    SpeechService& operator=(const SpeechService&) = delete;

    // False when the service did not take it (the connection is then of no more use).
    bool say(const std::string& utf8);
    bool cancel();
    // The connection's socket, which shutdown() cuts from another thread to end a round trip.
    int socket() const;

private:
    explicit SpeechService(SPDConnection* c) : connection_(c) {}
    SPDConnection* connection_;
};

}  // namespace platform::speech
