#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// How a child ended, and what it used over its whole life (its waited-for children
// included).
struct Ending {
    bool exited = false;  // false: ended by a signal
    int code = -1;        // the exit code, or the signal's number
    rusage usage{};
};

// Where a child's standard input comes from: nothing, or a terminal of its own (a pseudo
// terminal that nobody types on), as when it is started from a shell.
enum class Input { devNull, terminal };

// A program run as a child process, its standard input /dev/null (or a terminal) and its
// standard output and error kept in files. Killed at the end of the object's life if it is
// still running.
class ChildProcess {
public:
    // `env` entries NAME=value replace or add to this process's environment; an entry NAME
    // alone removes the variable.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::filesystem::path& outputDir, Input input = Input::devNull);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !ending_; }
    // Waits for the end; nothing when it has not come within `timeout`.
    std::optional<Ending> wait(std::chrono::milliseconds timeout);

    std::string output() const;  // standard output so far
    std::string errors() const;  // standard error so far

private:
    pid_t pid_ = -1;
    int terminal_ = -1;  // the controlling side of the child's terminal
    std::optional<Ending> ending_;
    std::filesystem::path out_, err_;
};

}  // namespace testsupport
