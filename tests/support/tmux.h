#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "temp_folder.h"

namespace testsupport {

// `s` as one word for sh, whatever it holds.
std::string shellQuote(const std::string& s);
// What `command` (run by sh) writes on its standard output.
std::string commandOutput(const std::string& command);

bool haveTmux();

// A private tmux server (a socket of its own, in a temporary folder that goes with the
// server) with one detached session in a UTF-8 locale, `columns` by
// `rows`, running `command`; the server ends with the object. `config` is the server's
// configuration file: none by default, so that the user's own does not count.
class Tmux {
public:
    Tmux(int columns, int rows, const std::string& command,
         const std::filesystem::path& config = "/dev/null");
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    bool started() const { return started_; }

    // A tmux command against this server; its output.
    std::string run(const std::string& args) const;
    // What the pane shows, with its colours as escape sequences if `escapes`.
    std::string capture(bool escapes = false) const;
    // Key names as send-keys takes them ("Escape q", "C-c", "M-q").
    void keys(const std::string& names) const;
    // `text` typed as it is, then Enter.
    void typeLine(const std::string& text) const;
    void resize(int columns, int rows) const;
    // `format` as tmux expands it for the pane ("#{alternate_on}" and the like).
    std::string display(const std::string& format) const;

    // Polls the pane until `ok` holds for what it shows; false after `timeout`.
    bool waitFor(const std::function<bool(const std::string&)>& ok,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    TempFolder folder_{"lumenta-tmux"};
    std::string socket_;
    bool started_ = false;
};

}  // namespace testsupport
