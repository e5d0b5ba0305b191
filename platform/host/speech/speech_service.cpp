#include "platform/host/speech/speech_service.h"

#include <cstdlib>

namespace platform::speech {

std::unique_ptr<SpeechService> SpeechService::open(std::string_view client, std::string& error) {
    // The session's service is started on demand, as the desktop's screen reader starts it; a
    // service named by SPEECHD_ADDRESS is someone else's to start.
    const char* given = std::getenv("SPEECHD_ADDRESS");
    const int autospawn = given && *given ? 0 : 1;
    char* why = nullptr;
    const std::string name(client);
    SPDConnection* c =
        spd_open2(name.c_str(), "main", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &why);
    if (!c) {
        error = why ? why : "no answer";
        std::free(why);
        return nullptr;
    }
    std::free(why);
    return std::unique_ptr<SpeechService>(new SpeechService(c));
}

SpeechService::~SpeechService() { spd_close(connection_); }

// The priority of text: a new utterance of ours takes the place of the last one still queued,
// and the screen reader's own messages come first.
bool SpeechService::say(const std::string& utf8) {
    return spd_say(connection_, SPD_TEXT, utf8.c_str()) >= 0;
}

bool SpeechService::cancel() { return spd_cancel(connection_) == 0; }

int SpeechService::socket() const { return connection_->socket; }

}  // namespace platform::speech
