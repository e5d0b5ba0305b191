/*
 * Drives a tmux server through shell command lines, and waits by polling the text that the pane
 * shows. The constructor starts the server with one session named main, which the later pane
 * commands name as their target. The socket's path is kept already quoted, ready to be pasted into
 * a command line. After the start, a command that fails shows only in its output, since its error
 * stream is dropped and its exit status is not looked at.
 */
#include "tmux.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace testsupport {

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    // Nothing but the quote itself is special to sh inside single quotes, so each one closes the
    // word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string commandOutput(const std::string& command) {
    std::string out;
    // pclose runs on return and waits for the command to end.
    const std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(command.c_str(), "r"), ::pclose);
    if (!p) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p.get())) out.append(buffer, n);
    return out;
}

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

Tmux::Tmux(int columns, int rows, const std::string& command, const std::filesystem::path& config) {
    socket_ = shellQuote((folder_.path() / "socket").string());
    // tmux will not start without a TERM of its own, as on a CI runner with no terminal. The
    // pane's programs write in their locale's encoding: UTF-8, as on a user's desktop, unless
    // the command chooses another.
    const std::string start =
        "env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 TERM=${TERM:-xterm} tmux -S " + socket_ + " -f " +
        shellQuote(config.string()) + " new-session -d -s main -x " + std::to_string(columns) +
        " -y " + std::to_string(rows) + " " + shellQuote(command) + " >/dev/null 2>&1";
    // The session is detached, so tmux returns without waiting for `command` to end.
    started_ = std::system(start.c_str()) == 0;
}

// The body runs before folder_ is destroyed, so the socket is still there to reach the server by.
Tmux::~Tmux() { run("kill-server"); }

// sh parses `args`, so the caller quotes whatever must stay one word.
std::string Tmux::run(const std::string& args) const {
    return commandOutput("tmux -S " + socket_ + " " + args + " 2>/dev/null");
}

std::string Tmux::capture(bool escapes) const {
    return run(std::string("capture-pane -p -t main") + (escapes ? " -e" : ""));
}

void Tmux::keys(const std::string& names) const { run("send-keys -t main " + names); }

void Tmux::typeLine(const std::string& text) const {
    // With -l a text such as "Enter" is typed as letters, which is why the real Enter key needs a
    // call of its own.
    run("send-keys -t main -l " + shellQuote(text));
    run("send-keys -t main Enter");
}

void Tmux::resize(int columns, int rows) const {
    run("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string Tmux::display(const std::string& format) const {
    return run("display -p -t main " + shellQuote(format));
}

bool Tmux::waitFor(const std::function<bool(const std::string&)>& ok,
                   std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (ok(capture())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look, for a change during the final sleep or a timeout of zero.
    return ok(capture());
}

bool Tmux::waitForText(const std::string& text, std::chrono::milliseconds timeout) const {
    return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; },
                   timeout);
}

}  // namespace testsupport
