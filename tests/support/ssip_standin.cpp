/*
 * Plays a speech service on a Unix socket, with one background thread that does all the talking to
 * clients. The constructor listens before it starts the thread, so a client can connect as soon as
 * the object exists. What serve() records goes into heard_ under lock_ before the matching answer
 * is sent, so a client that has its answer can count on the record. Tests read copies of heard_ or
 * sleep on changed_. The destructor wakes the thread through a pipe and joins it before closing
 * the descriptors it uses.
 */
#include "ssip_standin.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>
#include <stdexcept>

namespace testsupport {

namespace {

// One client's side of the conversation: lines in, answers out.
struct Client {
    // Bytes not yet split into lines; a line may arrive over several reads.
    std::string input;
    bool receiving = false;  // between SPEAK and the closing dot
    std::vector<std::string> lines;
};

// Repeats after partial sends and gives up quietly when the client has gone. MSG_NOSIGNAL turns
// the SIGPIPE that would end the test process into an error return.
void send(int fd, const std::string& s) {
    for (std::size_t done = 0; done < s.size();) {
        const ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

}  // namespace

SsipStandIn::SsipStandIn(Answering answering)
    : answering_(answering), folder_("ssip"), socket_(folder_.path() / "speechd.sock") {
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, socket_.c_str(), sizeof where.sun_path - 1);
    if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&where), sizeof where) ||
        ::listen(listening_, 8) || ::pipe2(wake_, O_CLOEXEC))
        throw std::runtime_error("the speech stand-in cannot listen at " + socket_.string());
    // Comes last because serve() uses listening_ and wake_ from its first round.
    thread_ = std::thread([this] { serve(); });
}

SsipStandIn::~SsipStandIn() {
    const char end = 0;
    (void)!::write(wake_[1], &end, 1);
    thread_.join();
    for (int fd : {listening_, wake_[0], wake_[1]}) ::close(fd);
}

void SsipStandIn::record(Heard h) {
    std::lock_guard<std::mutex> hold(lock_);
    heard_.push_back(std::move(h));
    changed_.notify_all();
}

std::vector<SsipStandIn::Heard> SsipStandIn::heard() const {
    std::lock_guard<std::mutex> hold(lock_);
    return heard_;
}

std::vector<std::string> SsipStandIn::said() const {
    std::vector<std::string> out;
    // heard() returns a copy made under the lock, so the loop runs without holding it.
    for (const Heard& h : heard())
        if (h.kind == Heard::said) out.push_back(h.text);
    return out;
}

bool SsipStandIn::waitFor(const std::function<bool(const std::vector<Heard>&)>& ready,
                          std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> hold(lock_);
    // `ready` runs with lock_ held, so it must not call heard() or said(), which would lock the
    // same mutex again.
    return changed_.wait_for(hold, limit, [&] { return ready(heard_); });
}

void SsipStandIn::serve() {
    std::map<int, Client> clients;
    int messages = 0;
    // One flag for all clients: once it goes false, no connection gets another answer.
    bool answers = answering_ != Answering::never;
    for (;;) {
        // Built anew each round, with the wake pipe at 0, the listening socket at 1 and clients
        // from 2 on. A client accepted in this round is first polled in the next, and erasing one
        // from the map does not disturb the list being walked.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
        for (const auto& [fd, c] : clients) fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                clients[fd] = {};
                record({Heard::connected, {}});
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            const int fd = fds[i].fd;
            Client& c = clients[fd];
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                ::close(fd);
                clients.erase(fd);
                record({Heard::closed, {}});
                continue;
            }
            c.input.append(buffer, std::size_t(n));
            bool quit = false;
            // One read may hold several commands or half of one. Complete lines are taken off the
            // front and the rest waits for more bytes.
            for (std::size_t end; !quit && (end = c.input.find("\r\n")) != std::string::npos;) {
                std::string line = c.input.substr(0, end);
                c.input.erase(0, end + 2);
                std::string answer;
                // Commands and their keywords are case-insensitive; libspeechd sends some in
                // lower case.
                std::string upper = line;
                for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
                if (c.receiving) {
                    if (line != ".") {
                        // A dot that starts a line of the message comes doubled.
                        c.lines.push_back(line.starts_with("..") ? line.substr(1) : line);
                        // Lines of a message get no answer of their own; the closing dot is
                        // answered for all of them.
                        continue;
                    }
                    std::string text;
                    for (const std::string& l : c.lines) text += (text.empty() ? "" : "\n") + l;
                    c.receiving = false;
                    c.lines.clear();
                    record({Heard::said, text});
                    ++messages;
                    // The number counts messages over all clients, so the first gives "225-1" and
                    // then the closing 225 line.
                    answer = "225-" + std::to_string(messages) + "\r\n225 OK MESSAGE QUEUED\r\n";
                } else if (upper == "SPEAK") {
                    c.receiving = true;
                    // Switched off before this command's own answer goes out, so the client is
                    // left waiting for its 230.
                    if (answering_ == Answering::notToSpeak) answers = false;
                    answer = "230 OK RECEIVING DATA\r\n";
                } else if (upper.starts_with("CANCEL")) {
                    record({Heard::cancelled, upper});
                    answer = "210 OK CANCELED\r\n";
                } else if (upper == "QUIT") {
                    record({Heard::command, upper});
                    answer = "231 HAPPY HACKING\r\n";
                    quit = true;
                } else {
                    // Recorded in upper case, so "set self rate 10" is heard as "SET SELF RATE 10"
                    // and tests must compare with that.
                    record({Heard::command, upper});
                    answer = upper.starts_with("SET SELF CLIENT_NAME")
                                 ? "208 OK CLIENT NAME SET\r\n"
                                 : "200 OK\r\n";
                }
                if (answers) send(fd, answer);
            }
            // Done after the line loop, because erasing the client ends the life of `c`. When
            // answers are off, QUIT leaves the connection open until the client closes it.
            if (quit && answers) {
                ::close(fd);
                clients.erase(fd);
                record({Heard::closed, {}});
            }
        }
    }
    // Clients still connected at the end are closed without a `closed` record.
    for (const auto& [fd, c] : clients) ::close(fd);
}

}  // namespace testsupport
