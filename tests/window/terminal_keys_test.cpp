/*
 * Drives TerminalKeys over a pseudo-terminal: a thread writes bytes to the master end, wait()
 * reads them from the slave, and the codes are drained from the shared key queue and compared.
 * That queue outlives a test, so it is emptied before and after.
 */
#include "platform/host/tty/terminal_keys.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/host/host.h"

namespace platform::terminal {
namespace {

// A pseudo-terminal: the test types on `master`, the keys are read from `slave`.
class TerminalKeysTest : public ::testing::Test {
protected:
    int master = -1, slave = -1;
    RealClock clock;

    void SetUp() override {
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        keyQueue().clear();
    }
    void TearDown() override {
        if (master >= 0) ::close(master);
        ::close(slave);
        keyQueue().clear();
    }
    // The pause gives the caller time to enter wait(). The bytes are captured by value because the
    // thread outlives this call; the test must join `typist`, since destroying a joinable thread
    // terminates the program.
    void typeLater(const std::string& bytes) {
        typist = std::thread([this, bytes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            (void)!::write(master, bytes.data(), bytes.size());
        });
    }
    std::vector<std::uint8_t> codes() {
        std::vector<std::uint8_t> out;
        while (auto c = keyQueue().pop()) out.push_back(*c);
        return out;
    }
    std::thread typist;
};

TEST_F(TerminalKeysTest, KeysTypedDuringTheWaitAreReadWithoutEchoAndModesComeBack) {
    TerminalKeys keys(clock, slave);
    typeLater("y\x1b[A");
    EXPECT_TRUE(keys.wait(2000));
    typist.join();
    // Four bytes give three codes: ESC [ A becomes 0 and key::up.
    EXPECT_EQ(codes(), (std::vector<std::uint8_t>{'y', 0, key::up}));
    // Nothing came back on the terminal's screen, and it is line-buffered with echo again.
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char echoed[16];
    EXPECT_LE(::read(master, echoed, sizeof echoed), 0);
    // `keys` is still alive here, so the modes must be back once wait() returns, not only after
    // destruction.
    termios modes{};
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
}

TEST_F(TerminalKeysTest, LoneEscIsEscOnceNothingFollows) {
    TerminalKeys keys(clock, slave);
    typeLater("\x1b");
    // Up to 20 waits, stopping at the first code queued.
    for (int i = 0; i < 20 && keyQueue().empty(); ++i) keys.wait(500);
    typist.join();
    EXPECT_EQ(codes(), std::vector<std::uint8_t>{key::esc});
}

TEST_F(TerminalKeysTest, EndOfInputIsReported) {
    TerminalKeys keys(clock, slave);
    ::close(master);
    // Keeps TearDown from closing the same descriptor number again.
    master = -1;
    EXPECT_FALSE(keys.wait(2000));
    EXPECT_FALSE(keys.wait(-1));  // and stays ended, without blocking
    EXPECT_TRUE(keyQueue().empty());
}

}  // namespace
}  // namespace platform::terminal
