// The terminal host in a real terminal: tmux runs the probe program in a shell, sends it keys,
// resizes it, ends it, and reads back what the pane shows and the state the shell is left in.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tmux.h"

namespace {

namespace fs = std::filesystem;
using testsupport::haveTmux;
using testsupport::Tmux;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

constexpr const char* prompt = "shell>";  // capture-pane drops trailing blanks

// A shell in a 100x30 pane of a terminal that says it is tmux-256color.
Tmux shell(const fs::path& dir) {
    const fs::path conf = dir / "tmux.conf";
    std::ofstream(conf) << "set -g default-terminal tmux-256color\n"
                           "set -g history-limit 100\n";
    return Tmux(100, 30, std::string("PS1='") + prompt + " ' sh", conf);
}

// Whether the pane is on the alternate screen, and whether its cursor shows.
std::string flags(const Tmux& t) { return t.display("#{alternate_on} #{cursor_flag}"); }

enum class Ending { sigterm, sigint, sighup, key };

struct Scenario {
    const char* what;
    const char* term;
    Ending ending;
    const char* status;  // what the shell's $? shows afterwards
    bool resize;         // shrunk below 80 x 25, a key typed meanwhile, then enlarged again
    const char* altQ = "Escape q";  // send-keys' arguments for Alt-Q: Esc-prefixed, or a meta byte
    bool plain = false;  // no alternate screen and no colours: the screen is cleared at the end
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
    const Tmux t = shell(dir_);
    ASSERT_TRUE(t.waitForText(prompt)) << "no shell prompt:\n" << t.capture() << t.run("ls");

    // A script, so that Ctrl-C ends the probe and not the commands after it; the markers
    // are split so that the typed command line never shows them.
    const fs::path script = dir_ / "run.sh";
    std::ofstream(script) << "trap 'echo interrupted' INT\n"
                             "stty -a > before\n"
                             "echo MARK''-BEFORE\n"
                             "LUMENTA_HOST=desktop TERM="
                          << r.term << " " << TERMINAL_PROBE
                          << "\n"
                             "echo probe-status=$?\n"
                             "stty -a > after\n"
                             "echo MARK''-AFTER\n";
    t.typeLine("cd " + testsupport::shellQuote(dir_.string()) + " && sh run.sh");

    // The box, in code page 437 and in colour, on the alternate screen.
    ASSERT_TRUE(t.waitForText("keys:")) << t.capture();  // the last thing drawn
    const std::string screen = t.capture();
    for (const char* glyph : {"┌", "─", "┐", "│", "░"})
        EXPECT_NE(screen.find(glyph), std::string::npos) << glyph << " missing:\n" << screen;
    if (!r.plain) {
        EXPECT_EQ(screen.find("MARK-BEFORE"), std::string::npos) << "not on the alternate screen";
        EXPECT_EQ(flags(t), "1 1\n");
        const std::string coloured = t.capture(true);
        EXPECT_NE(coloured.find("44m"), std::string::npos) << "no blue background";
        EXPECT_NE(coloured.find("41m"), std::string::npos) << "no red background";
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(screen, m, std::regex("pid ([0-9]+)")));
    const pid_t pid = std::stoi(m[1]);

    if (r.resize) {
        // The request alone on a cleared screen, however the size comes; a key typed while it
        // shows is dropped; the page whole again after, as it was.
        // Lines of the request as the pane shows them: each centred, within the width, the
        // sizes whole; together the request word for word, nothing else on the screen.
        const auto requestAlone = [&](int columns, int rows) {
            t.resize(columns, rows);
            const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
            const std::string request =
                "Please make the terminal at least 80 x 25. It is " + size + " now.";
            std::string words;
            const auto whole = [&](const std::string& pane) {
                words.clear();
                std::istringstream lines(pane);
                for (std::string line; std::getline(lines, line);) {
                    const std::size_t first = line.find_first_not_of(' ');
                    if (first == std::string::npos) continue;
                    const std::size_t text = line.size() - first;
                    if (first != (std::size_t(columns) - text) / 2) return false;
                    words += (words.empty() ? "" : " ") + line.substr(first);
                }
                return words == request;
            };
            EXPECT_TRUE(t.waitFor(whole)) << "not the request alone, centred:\n" << t.capture();
        };
        requestAlone(70, 20);
        t.keys("z");
        requestAlone(79, 24);  // larger, still too small: the cells it uncovers are blank
        requestAlone(40, 10);  // narrower than the request: it wraps
        requestAlone(20, 10);
        t.resize(100, 30);
        EXPECT_TRUE(t.waitFor([&](const std::string& s) { return s == screen; }))
            << "not the page as it was:\n"
            << t.capture();
    }

    // Alt-Q, the Up arrow, then Escape alone.
    t.keys(r.altQ);
    t.keys("Up");
    EXPECT_TRUE(t.waitForText("keys: 0,16 0,72")) << t.capture();
    t.keys("Escape");
    EXPECT_TRUE(t.waitForText("keys: 0,16 0,72 27")) << t.capture();

    switch (r.ending) {
        case Ending::sigterm:
            ::kill(pid, SIGTERM);
            break;
        case Ending::sighup:
            ::kill(pid, SIGHUP);
            break;
        case Ending::sigint:
            t.keys("C-c");
            break;
        case Ending::key:
            t.keys("e");
            break;
    }
    ASSERT_TRUE(t.waitForText("MARK-AFTER")) << t.capture();
    const std::string back = t.capture();
    EXPECT_NE(back.find(std::string("probe-status=") + r.status), std::string::npos) << back;
    EXPECT_EQ(back.find("pid "), std::string::npos) << "the program's screen stayed";
    EXPECT_EQ(back.find("$<"), std::string::npos) << "terminfo padding written as text:\n" << back;
    // Without an alternate screen the shell's lines before the run are cleared away with it.
    EXPECT_EQ(back.find("MARK-BEFORE") != std::string::npos, !r.plain)
        << (r.plain ? "the screen was not cleared" : "the shell's screen is not back");
    EXPECT_EQ(flags(t), "0 1\n") << "alternate screen left, cursor visible";
    const std::string modesBefore = readFile(dir_ / "before"),
                      modesAfter = readFile(dir_ / "after");
    EXPECT_NE(modesBefore.find(" echo "), std::string::npos) << modesBefore;
    EXPECT_EQ(modesAfter, modesBefore) << "terminal modes not restored";
}

const Scenario runs[] = {
    {"sigterm", "tmux-256color", Ending::sigterm, "143", true},
    {"key", "screen", Ending::key, "0", false},
    {"ctrl_c", "tmux-256color", Ending::sigint, "130", false},
    {"sighup", "screen", Ending::sighup, "129", false},
    // A terminal in meta mode sends Alt-Q as one byte, q with its high bit set.
    {"meta_byte", "tmux-256color", Ending::key, "0", false, "-H f1"},
    // vt100's terminfo strings carry padding ("$<50>"), which is timing, never text.
    {"vt100", "vt100", Ending::key, "0", false, "Escape q", true},
};

INSTANTIATE_TEST_SUITE_P(Endings, RealTerminal, ::testing::ValuesIn(runs),
                         [](const auto& run) { return std::string(run.param.what); });

// Keys from a pipe while the screen is the terminal's; the pipe's end ends the program (code 3)
// with a message after the terminal is back.
TEST(RealTerminalPipe, KeysFromAPipeThenItsEnd) {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    const fs::path dir =
        fs::temp_directory_path() / ("lumenta-term-pipe-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Tmux t = shell(dir);
    ASSERT_TRUE(t.waitForText(prompt)) << "no shell prompt";
    std::ofstream(dir / "run.sh") << "stty -a > before\n"
                                     "printf 'a\\033qb\\033[A' | TERM=tmux-256color "
                                  << TERMINAL_PROBE
                                  << " 2> err\n"
                                     "echo probe-status=$?\n"
                                     "stty -a > after\n"
                                     "echo MARK''-AFTER\n";
    t.typeLine("cd " + testsupport::shellQuote(dir.string()) + " && sh run.sh");
    ASSERT_TRUE(t.waitForText("MARK-AFTER")) << t.capture();
    EXPECT_NE(t.capture().find("probe-status=3"), std::string::npos) << t.capture();
    const std::string err = readFile(dir / "err");
    EXPECT_NE(err.find("standard input ended while waiting for a key"), std::string::npos) << err;
    EXPECT_NE(err.find("probe keys: 97 0,16 98 0,72\n"), std::string::npos) << err;
    EXPECT_EQ(flags(t), "0 1\n");
    EXPECT_EQ(readFile(dir / "after"), readFile(dir / "before"));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// gtest prints a parameter it cannot name as bytes
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.what << " on " << s.term; }

}  // namespace
