#include "platform/host/speech/voice.h"

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/host/speech/screen_reader.h"
#include "platform/host/speech/speech_service.h"

namespace platform::speech {

namespace {

// What the show's thread hands over: an utterance, or none for a cancel.
using Command = std::optional<std::string>;

// Commands beyond this many while the service does not take them (it hangs): the oldest go.
constexpr std::size_t queueLimit = 64;

}  // namespace

struct Voice::Shared {
    std::mutex lock;
    std::condition_variable changed;  // a command, the stop, or the thread's end
    std::deque<Command> queue;
    bool stop = false;
    bool ended = false;
    int socket = -1;  // the service's, while connected: the closing cuts it to end a round trip
};

namespace {

class Session {
public:
    Session(Mode mode, std::string client, Voice::Shared& shared)
        : mode_(mode), client_(std::move(client)), shared_(shared) {}

    ~Session() { disconnect(); }

    // At start, so that the first slide is not held up by connecting, and a service asked for
    // and missing is reported while the show starts.
    void start() {
        if (mode_ == Mode::on || reader_.on()) connect();
    }

    void run(const Command& c) {
        if (c) {
            if (mode_ == Mode::automatic && !reader_.on()) {
                // The screen reader was turned off: nothing of ours goes on talking.
                if (service_ && !service_->cancel()) disconnect();
                return;
            }
            if (!service_ && !connect()) return;
            if (!service_->say(*c)) disconnect();
        } else if (service_ && !service_->cancel()) {
            disconnect();
        }
    }

private:
    // A service that went away is looked for again; one that never answered is not.
    bool connect() {
        if (unreachable_) return false;
        std::string error;
        service_ = SpeechService::open(client_, error);
        if (!service_) {
            unreachable_ = true;
            if (mode_ == Mode::on)
                std::fprintf(stderr,
                             "LUMENTA_SPEECH: on, but there is no speech service (%s); the "
                             "lesson goes on without speech\n",
                             error.c_str());
            return false;
        }
        std::lock_guard<std::mutex> hold(shared_.lock);
        shared_.socket = service_->socket();
        return true;
    }

    void disconnect() {
        if (!service_) return;
        {
            std::lock_guard<std::mutex> hold(shared_.lock);
            shared_.socket = -1;
        }
        service_.reset();
    }

    const Mode mode_;
    const std::string client_;
    Voice::Shared& shared_;
    ScreenReader reader_;
    std::unique_ptr<SpeechService> service_;
    bool unreachable_ = false;
};

void speakFrom(std::shared_ptr<Voice::Shared> shared, Mode mode, std::string client) {
    {
        Session session(mode, std::move(client), *shared);
        session.start();
        for (;;) {
            Command c;
            {
                std::unique_lock<std::mutex> hold(shared->lock);
                shared->changed.wait(hold, [&] { return shared->stop || !shared->queue.empty(); });
                if (shared->queue.empty()) break;  // stopped, with everything handed over said
                c = std::move(shared->queue.front());
                shared->queue.pop_front();
            }
            session.run(c);
        }
    }
    std::lock_guard<std::mutex> hold(shared->lock);
    shared->ended = true;
    shared->changed.notify_all();
}

}  // namespace

Voice::Voice(Mode mode, std::string_view client) : shared_(std::make_shared<Shared>()) {
    // The thread takes no signal meant for the process, and a write to a service that went away
    // fails there instead of raising SIGPIPE.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    thread_ = std::thread(speakFrom, shared_, mode, std::string(client));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

Voice::~Voice() {
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->stop = true;
    shared_->changed.notify_all();
    const auto ended = [&] { return shared_->ended; };
    const auto limit = std::chrono::milliseconds(closeLimitMs);
    if (!shared_->changed.wait_for(hold, limit, ended)) {
        // A service that stopped answering: cut the round trip the thread waits in.
        shared_->queue.clear();
        if (shared_->socket >= 0) ::shutdown(shared_->socket, SHUT_RDWR);
        shared_->changed.wait_for(hold, limit, ended);
    }
    hold.unlock();
    if (shared_->ended)
        thread_.join();
    else
        thread_.detach();  // held in the service's start; it ends with the process
}

void Voice::say(std::string text) {
    std::lock_guard<std::mutex> hold(shared_->lock);
    if (shared_->queue.size() >= queueLimit) shared_->queue.pop_front();
    shared_->queue.emplace_back(std::move(text));
    shared_->changed.notify_all();
}

void Voice::cancel() {
    std::lock_guard<std::mutex> hold(shared_->lock);
    if (shared_->queue.size() >= queueLimit) shared_->queue.pop_front();
    shared_->queue.emplace_back(std::nullopt);
    shared_->changed.notify_all();
}

}  // namespace platform::speech
