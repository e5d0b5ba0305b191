/*
 * Checks that altScan gives both cases of a letter one scan code and 0 for the digit, dash and NUL
 * tried here, and that KeyQueue flags the first code of each key.
 */
#include <gtest/gtest.h>

#include "platform/host/host.h"

namespace {

TEST(Keys, AltLettersGiveTheirScanCodes) {
    struct Case {
        char letter;
        std::uint8_t scan;
    } cases[] = {{'q', 16}, {'Q', 16}, {'w', 17}, {'p', 25}, {'a', 30}, {'l', 38},
                 {'z', 44}, {'m', 50}, {'x', 45}, {'1', 0},  {'-', 0},  {'\0', 0}};
    for (const auto& c : cases) EXPECT_EQ(platform::key::altScan(c.letter), c.scan) << c.letter;
}

TEST(Keys, TheQueueTellsWhichCodeStartsAKey) {
    platform::KeyQueue q;
    q.pushChar('a');
    // Pops as two codes, {0, true} then {72, false}: the leading 0 starts the key.
    q.pushExtended(platform::key::up);
    q.pushChar(0x00 + 13);
    q.pushExtended(0);  // an extended key whose scan code is 0 stays one key
    q.pushChar('b');
    struct Expect {
        std::uint8_t code;
        bool starts;
    } expect[] = {{'a', true}, {0, true},  {72, false}, {13, true},
                  {0, true},   {0, false}, {'b', true}};
    for (const auto& e : expect) {
        bool starts = false;
        auto code = q.pop(&starts);
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, e.code);
        EXPECT_EQ(starts, e.starts);
    }
    // The five keys made seven codes, all popped above.
    EXPECT_FALSE(q.pop());
}

}  // namespace
