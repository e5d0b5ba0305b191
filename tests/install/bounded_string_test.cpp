// Bounded strings keep their first characters, however they are filled.
#include <gtest/gtest.h>

#include "install/installer.h"

namespace {

using install::BoundedString;

TEST(BoundedString, KeepsTheFirstCharactersOfALongerValue) {
    BoundedString<3> drive = "C:\\GAMES";
    EXPECT_EQ(drive.view(), "C:\\");
    EXPECT_TRUE(drive.full());

    // Two characters leave room for three, so C, D and E go in and F and G are dropped.
    BoundedString<5> s = "AB";
    s += "CDEFG";
    EXPECT_EQ(s.view(), "ABCDE");
    s += 'X';
    EXPECT_EQ(s.view(), "ABCDE");

    BoundedString<28> wide = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    BoundedString<4> narrow = wide;  // between capacities too
    EXPECT_EQ(narrow.view(), "ABCD");
    narrow = BoundedString<2>("Z");
    EXPECT_EQ(narrow.view(), "Z");
}

// The count is cut to what is left, so erase(2, 50) on EDU removes one character. A start past the
// end changes nothing, and neither does popBack on an empty string, whose back() is the null
// character.
TEST(BoundedString, EraseAndPopStayWithinTheValue) {
    BoundedString<10> s = "GAMES\\EDU";
    s.erase(0, 6);
    EXPECT_EQ(s.view(), "EDU");
    s.erase(2, 50);
    EXPECT_EQ(s.view(), "ED");
    s.erase(5, 1);
    EXPECT_EQ(s.view(), "ED");
    s.popBack();
    s.popBack();
    s.popBack();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.back(), '\0');
}

TEST(BoundedString, HoldsUpTo255Characters) {
    BoundedString<255> s(std::string(300, 'x'));
    EXPECT_EQ(s.size(), 255u);
}

}  // namespace
