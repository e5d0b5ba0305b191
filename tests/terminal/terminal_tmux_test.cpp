// The terminal host in a real terminal: tmux runs the probe program in a shell, sends it keys,
// resizes it, ends it, and reads back what the pane shows and the state the shell is left in.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// A private tmux server with one detached session of a known size running sh.
class Tmux {
public:
    static constexpr const char* prompt = "shell>";  // capture-pane drops trailing blanks

    explicit Tmux(const fs::path& dir) : socket_("lumenta-term-" + std::to_string(::getpid()) +
                                                 "-" + std::to_string(++count_)) {
        const fs::path conf = dir / "tmux.conf";
        std::ofstream(conf) << "set -g default-terminal tmux-256color\n"
                               "set -g history-limit 100\n";
        run("TERM=${TERM:-xterm} tmux -L " + socket_ + " -f " + quoted(conf.string()) +
            " new-session -d -s main -x 100 -y 30 \"PS1='" + prompt + " ' sh\" 2>&1");
    }
    ~Tmux() { run("tmux -L " + socket_ + " kill-server 2>/dev/null"); }

    std::string tmux(const std::string& args) const {
        return run("tmux -L " + socket_ + " " + args + " 2>/dev/null");
    }
    std::string capture(bool escapes = false) const {
        return tmux(std::string("capture-pane -p -t main") + (escapes ? " -e" : ""));
    }
    std::string flags() const {
        return tmux("display -p -t main '#{alternate_on} #{cursor_flag}'");
    }
    void type(const std::string& text) const {
        tmux("send-keys -t main -l " + quoted(text));
        tmux("send-keys -t main Enter");
    }
    void keys(const std::string& names) const { tmux("send-keys -t main " + names); }
    void resize(int columns, int rows) const {
        tmux("resize-window -t main -x " + std::to_string(columns) + " -y " +
             std::to_string(rows));
    }

    // Polls the pane until `ok` holds for what it shows; false after the timeout.
    bool waitFor(const std::function<bool(const std::string&)>& ok,
                 std::chrono::milliseconds timeout = 10s) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (ok(capture())) return true;
            std::this_thread::sleep_for(50ms);
        }
        return ok(capture());
    }
    bool waitForText(const std::string& text) const {
        return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
    }

private:
    static inline int count_ = 0;
    std::string socket_;
};

enum class Ending { sigterm, sigint, sighup, key };

struct Scenario {
    const char* what;
    const char* term;
    Ending ending;
    const char* status;  // what the shell's $? shows afterwards
    bool resize;
};

class RealTerminal : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
        dir_ = fs::temp_directory_path() /
               ("lumenta-term-" + std::to_string(::getpid()) + "-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                GetParam().term + std::to_string(int(GetParam().ending)));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_P(RealTerminal, ShowsTheBoxTakesKeysAndPutsTheTerminalBack) {
    const Scenario& r = GetParam();
    Tmux t(dir_);
    ASSERT_TRUE(t.waitForText(Tmux::prompt)) << "no shell prompt:\n" << t.capture() << t.tmux("ls");

    // A script, so that Ctrl-C ends the probe and not the commands after it; the markers
    // are split so that the typed command line never shows them.
    const fs::path script = dir_ / "run.sh";
    std::ofstream(script) << "trap 'echo interrupted' INT\n"
                             "stty -a > before\n"
                             "echo MARK''-BEFORE\n"
                             "LUMENTA_HOST=desktop TERM=" << r.term << " " << TERMINAL_PROBE << "\n"
                             "echo probe-status=$?\n"
                             "stty -a > after\n"
                             "echo MARK''-AFTER\n";
    t.type("cd " + quoted(dir_.string()) + " && sh run.sh");

    // The box, in code page 437 and in colour, on the alternate screen.
    ASSERT_TRUE(t.waitForText("pid ")) << t.capture();
    const std::string screen = t.capture();
    for (const char* glyph : {"┌", "─", "┐", "│", "░"})
        EXPECT_NE(screen.find(glyph), std::string::npos) << glyph << " missing:\n" << screen;
    EXPECT_EQ(screen.find("MARK-BEFORE"), std::string::npos) << "not on the alternate screen";
    EXPECT_EQ(t.flags(), "1 1\n");
    const std::string coloured = t.capture(true);
    EXPECT_NE(coloured.find("44m"), std::string::npos) << "no blue background";
    EXPECT_NE(coloured.find("41m"), std::string::npos) << "no red background";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(screen, m, std::regex("pid ([0-9]+)")));
    const pid_t pid = std::stoi(m[1]);

    if (r.resize) {
        t.resize(70, 20);
        EXPECT_TRUE(t.waitForText("Please make the terminal at least 80 x 25.")) << t.capture();
        EXPECT_TRUE(t.waitForText("It is 70 x 20 now.")) << t.capture();
        t.resize(100, 30);
        EXPECT_TRUE(t.waitFor([](const std::string& s) {
            return s.find("┌") != std::string::npos && s.find("Please") == std::string::npos;
        })) << t.capture();
    }

    // Alt-Q as Escape then q, the Up arrow, then Escape alone.
    t.keys("Escape q");
    t.keys("Up");
    EXPECT_TRUE(t.waitForText("keys: 0,16 0,72")) << t.capture();
    t.keys("Escape");
    EXPECT_TRUE(t.waitForText("keys: 0,16 0,72 27")) << t.capture();

    switch (r.ending) {
        case Ending::sigterm: ::kill(pid, SIGTERM); break;
        case Ending::sighup: ::kill(pid, SIGHUP); break;
        case Ending::sigint: t.keys("C-c"); break;
        case Ending::key: t.keys("e"); break;
    }
    ASSERT_TRUE(t.waitForText("MARK-AFTER")) << t.capture();
    const std::string back = t.capture();
    EXPECT_NE(back.find(std::string("probe-status=") + r.status), std::string::npos) << back;
    EXPECT_NE(back.find("MARK-BEFORE"), std::string::npos) << "the shell's screen is not back";
    EXPECT_EQ(back.find("pid "), std::string::npos) << "the program's screen stayed";
    EXPECT_EQ(t.flags(), "0 1\n") << "alternate screen left, cursor visible";
    const std::string modesBefore = readFile(dir_ / "before"), modesAfter = readFile(dir_ / "after");
    EXPECT_NE(modesBefore.find(" echo "), std::string::npos) << modesBefore;
    EXPECT_EQ(modesAfter, modesBefore) << "terminal modes not restored";
}

const Scenario runs[] = {
    {"sigterm", "tmux-256color", Ending::sigterm, "143", true},
    {"key", "screen", Ending::key, "0", false},
    {"ctrl_c", "tmux-256color", Ending::sigint, "130", false},
    {"sighup", "screen", Ending::sighup, "129", false},
};

INSTANTIATE_TEST_SUITE_P(Endings, RealTerminal, ::testing::ValuesIn(runs),
                         [](const auto& info) { return std::string(info.param.what); });

// Keys from a pipe while the screen is the terminal's; the pipe's end ends the program (code 3)
// with a message after the terminal is back.
TEST(RealTerminalPipe, KeysFromAPipeThenItsEnd) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const fs::path dir = fs::temp_directory_path() /
                         ("lumenta-term-pipe-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Tmux t(dir);
    ASSERT_TRUE(t.waitForText(Tmux::prompt)) << "no shell prompt";
    std::ofstream(dir / "run.sh") << "stty -a > before\n"
                                     "printf 'a\\033qb\\033[A' | TERM=tmux-256color "
                                  << TERMINAL_PROBE << " 2> err\n"
                                     "echo probe-status=$?\n"
                                     "stty -a > after\n"
                                     "echo MARK''-AFTER\n";
    t.type("cd " + quoted(dir.string()) + " && sh run.sh");
    ASSERT_TRUE(t.waitForText("MARK-AFTER")) << t.capture();
    EXPECT_NE(t.capture().find("probe-status=3"), std::string::npos) << t.capture();
    const std::string err = readFile(dir / "err");
    EXPECT_NE(err.find("standard input ended while waiting for a key"), std::string::npos) << err;
    EXPECT_NE(err.find("probe keys: 97 0,16 98 0,72\n"), std::string::npos) << err;
    EXPECT_EQ(t.flags(), "0 1\n");
    EXPECT_EQ(readFile(dir / "after"), readFile(dir / "before"));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// gtest prints a parameter it cannot name as bytes
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.what << " on " << s.term; }

}  // namespace
