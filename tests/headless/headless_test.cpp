// The headless host: virtual time and the key script's arrival rule.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/host/host.h"
#include "test_machine.h"

namespace {

struct Headless : ::testing::Test {
    void TearDown() override { testsupport::stopMachine(); }
};

// One step of a program: `d` delay, `r` read a code, `p` key-pressed test; with what it sees.
struct Step {
    char op;
    int arg;              // the delay's ms, or the code a read returns (-1: not checked)
    bool pressed;         // for `p`
    platform::Millis at;  // program time after the step
};

void run(std::string_view script, const std::vector<Step>& steps) {
    startHeadless(script);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(::testing::Message() << script << " step " << i);
        if (s.op == 'd') console::delay(s.arg);
        if (s.op == 'r') {
            const int code = console::readKey();
            if (s.arg >= 0) {
                EXPECT_EQ(code, s.arg);
            }
        }
        if (s.op == 'p') {
            EXPECT_EQ(console::keyPressed(), s.pressed);
        }
        EXPECT_EQ(now(), s.at);
    }
}

TEST_F(Headless, KeysArriveTheirTimeAfterThePreviousKeyWasRead) {
    // without +MS a key is there at once
    run("a b", {{'p', 0, true, 0}, {'r', 'a', false, 0}, {'r', 'b', false, 0}});
    // a wait for a key moves virtual time to its arrival
    run("+100 a +50 b", {{'r', 'a', false, 100}, {'r', 'b', false, 150}});
    // the time counts from the read, not from the arrival
    run("+100 a +50 b", {{'d', 300, false, 300}, {'r', 'a', false, 300}, {'r', 'b', false, 350}});
    // a delay delivers the keys that arrive by its end, and no others
    run("+100 a", {{'d', 99, false, 99},
                   {'p', 0, false, 99},
                   {'d', 1, false, 100},
                   {'p', 0, true, 100},
                   {'r', 'a', false, 100}});
    // the next key comes only once the previous one was read, whatever time passes
    run("a +10 b", {{'d', 500, false, 500},
                    {'r', 'a', false, 500},
                    {'p', 0, false, 500},
                    {'d', 10, false, 510},
                    {'p', 0, true, 510},
                    {'r', 'b', false, 510}});
    // an extended key is one key: its second code is there with the first
    run("alt-q +20 y", {{'r', 0, false, 0}, {'r', 16, false, 0}, {'r', 'y', false, 20}});
}

TEST_F(Headless, AProgramSpinningOnTheKeyTestGetsItsKey) {
    startHeadless("+500 a");
    int polls = 0;
    while (!console::keyPressed()) ASSERT_LE(++polls, 1000);
    EXPECT_EQ(now(), 500);
    EXPECT_EQ(console::readKey(), 'a');
}

// An animation tests for a key before each of its pieces, with no time passing between: that
// is no spin, and the key still arrives at its time.
TEST_F(Headless, AFewKeyTestsInARowDoNotBringTheKeyEarly) {
    startHeadless("+500 a");
    for (int piece = 0; piece < 50; ++piece) ASSERT_FALSE(console::keyPressed());
    EXPECT_EQ(now(), 0);
    console::delay(499);
    EXPECT_FALSE(console::keyPressed());
    console::delay(1);
    EXPECT_TRUE(console::keyPressed());
}

TEST_F(Headless, WaitingForAKeyWhenTheScriptIsUsedUpEndsWithCode3) {
    struct Case {
        std::string script;
        int readsFirst;
        char wait;  // r: readKey, w: waitForKey, p: keyPressed
    } cases[] = {
        {"", 0, 'r'}, {"", 0, 'w'}, {"", 0, 'p'}, {"a +5 b", 2, 'r'}, {"alt-x", 2, 'p'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + " " + c.wait);
        startHeadless(c.script);
        for (int i = 0; i < c.readsFirst; ++i) console::readKey();
        ::testing::internal::CaptureStderr();
        int code = -1;
        try {
            if (c.wait == 'r') console::readKey();
            if (c.wait == 'w') console::waitForKey();
            if (c.wait == 'p') console::keyPressed();
        } catch (const platform::ProgramExit& e) {
            code = e.code;
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3);
        EXPECT_NE(err.find("waits for a key and the key script is used up"), std::string::npos)
            << err;
    }
}

TEST_F(Headless, AKeyTestWithAKeyStillQueuedDoesNotEnd) {
    startHeadless("alt-x");
    EXPECT_EQ(console::readKey(), 0);
    EXPECT_TRUE(console::keyPressed());  // the scan code is still there
    EXPECT_EQ(console::readKey(), 45);
    console::delay(1000);  // delays never end the program
    EXPECT_EQ(now(), 1000);
}

TEST_F(Headless, WithoutAHostNothingWaitsOnAStandIn) {
    testsupport::stopMachine();
    console::start(3);
    EXPECT_THROW(console::delay(2), std::logic_error);
}

}  // namespace
