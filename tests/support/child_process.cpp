/*
 * Starts a program with fork and execve, collects its end with wait4 and reads back what it wrote.
 * The child's output goes straight into two files, so a child that writes a lot does not block on
 * a reader. pid_ and ending_ together carry the state: a positive pid_ with no ending_ is a child
 * still to be reaped. wait() fills ending_ once, and from then on the destructor leaves that
 * process id alone.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace testsupport {
namespace {

// Going through a map keeps one entry per name, so a change replaces the inherited value and a
// later change wins over an earlier one. With A=1 and B=2 inherited, the changes "A=x=y" and "B"
// leave just A, with the value "x=y", since the first '=' splits.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const std::string& change : changes) {
        const auto eq = change.find('=');
        if (eq == std::string::npos)
            vars.erase(change);
        else
            vars[change.substr(0, eq)] = change.substr(eq + 1);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

// The result points into `strings`, which must outlive it unchanged. execve finds the end of the
// list by the closing null.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& env,
                           const std::filesystem::path& outputDir, Input input)
    : out_(outputDir / "stdout.txt"), err_(outputDir / "stderr.txt") {
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> args = argv, vars = mergedEnvironment(env);
    std::vector<char*> argp = pointers(args), envp = pointers(vars);
    const std::string out = out_.string(), err = err_.string(), dir = outputDir.string();
    std::string inName = "/dev/null";
    if (input == Input::terminal) {
        // O_CLOEXEC keeps this side of the terminal out of the program that is run; the parent
        // holds it until the destructor.
        terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        const char* name = terminal_ >= 0 && ::grantpt(terminal_) == 0 && ::unlockpt(terminal_) == 0
                               ? ::ptsname(terminal_)
                               : nullptr;
        if (!name) {
            // With pid_ at -1, running() is false and wait() returns nothing at once. A failed
            // fork ends in the same state.
            pid_ = -1;
            return;
        }
        inName = name;
    }
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int in = ::open(inName.c_str(), input == Input::terminal ? O_RDWR | O_NOCTTY : O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The output files are opened before chdir, so a relative outputDir still counts from the
    // parent's folder, while a relative argv[0] is looked up from outputDir. Exit code 126 means
    // this setup failed, 127 that execve did.
    if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
        ::chdir(dir.c_str()) != 0)
        ::_exit(126);
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
}

// The source is left with -1 in both numbers, so its destructor neither kills the child nor closes
// the terminal.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      terminal_(std::exchange(other.terminal_, -1)),
      ending_(other.ending_),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)) {}

ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
}

std::optional<Ending> ChildProcess::wait(std::chrono::milliseconds timeout) {
    // Once reaped, the id may belong to another process, so later calls answer from ending_.
    if (pid_ <= 0 || ending_) return ending_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        Ending ending;
        // WNOHANG makes this a poll, and it comes before the time check, so a timeout of zero
        // still notices a child that has ended.
        const pid_t r = ::wait4(pid_, &status, WNOHANG, &ending.usage);
        if (r == pid_) {
            ending.exited = WIFEXITED(status);
            ending.code = ending.exited ? WEXITSTATUS(status) : WTERMSIG(status);
            ending_ = ending;
            return ending_;
        }
        if (r < 0 || std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string ChildProcess::output() const { return slurp(out_); }
std::string ChildProcess::errors() const { return slurp(err_); }

}  // namespace testsupport
