// The machine settings read from the environment, and the key script's grammar.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"

namespace {

using platform::ScriptKey;
using platform::SettingsError;

// The environment of one case.
std::map<std::string, std::string> env;
// Gives nullptr for a variable that is not in the map, but a pointer to "" for one set to nothing,
// so both cases can be tested. The pointer goes into env's own string and holds until the next
// read() replaces the map.
const char* lookup(const char* name) {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
}
// Replaces the whole environment rather than adding to it, so a case sees only the variables it
// passes. The map must be in place before readSettings runs, because that call gets its values
// through lookup.
platform::Settings read(std::map<std::string, std::string> e) {
    env = std::move(e);
    return platform::readSettings(&lookup);
}

// A flat copy of a ScriptKey whose defaulted == lets whole vectors be compared. The flag is needed
// beside the code because the numbers overlap: 80 is the character 'P' when extended is false and
// the down arrow when it is true.
struct Key {
    platform::Millis after;
    bool extended;
    int code;
    bool operator==(const Key&) const = default;
};
// Keeps the script's order. A SettingsError is not caught here, so a script that is wrongly
// refused fails the calling test.
std::vector<Key> parse(std::string_view script) {
    std::vector<Key> out;
    for (const ScriptKey& k : platform::parseKeyScript(script))
        out.push_back({k.after, k.key.extended, k.key.code});
    return out;
}

// Blanks, tabs and newlines separate tokens, and a script of blanks alone gives no keys. Waits in
// a row add up: "+100 +50 enter" gives one key with after = 150. Extended codes follow the PC
// keyboard and not the alphabet, so alt-q is 16 and alt-a is 30, and f11 jumps to 133 although f10
// is 68.
TEST(KeyScript, Tokens) {
    struct Case {
        std::string script;
        std::vector<Key> keys;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a Z 5 + \\",
         {{0, false, 'a'}, {0, false, 'Z'}, {0, false, '5'}, {0, false, '+'}, {0, false, '\\'}}},
        {"space enter esc bs tab",
         {{0, false, 32}, {0, false, 13}, {0, false, 27}, {0, false, 8}, {0, false, 9}}},
        {"up down left right home end pgup pgdn ins del",
         {{0, true, 72},
          {0, true, 80},
          {0, true, 75},
          {0, true, 77},
          {0, true, 71},
          {0, true, 79},
          {0, true, 73},
          {0, true, 81},
          {0, true, 82},
          {0, true, 83}}},
        {"f1 f10 f11 f12", {{0, true, 59}, {0, true, 68}, {0, true, 133}, {0, true, 134}}},
        {"alt-q alt-a alt-z", {{0, true, 16}, {0, true, 30}, {0, true, 44}}},
        // no escapes in a text: a backslash is a key of its own
        {"\"games\\new\"",
         {{0, false, 'g'},
          {0, false, 'a'},
          {0, false, 'm'},
          {0, false, 'e'},
          {0, false, 's'},
          {0, false, '\\'},
          {0, false, 'n'},
          {0, false, 'e'},
          {0, false, 'w'}}},
        {"\"a b\"", {{0, false, 'a'}, {0, false, ' '}, {0, false, 'b'}}},
        {"\"", {{0, false, '"'}}},  // a lone quote is the key itself
        {"a \" b", {{0, false, 'a'}, {0, false, '"'}, {0, false, 'b'}}},
        // +MS belongs to the next key only, also to a text's first character
        {"+500 a b", {{500, false, 'a'}, {0, false, 'b'}}},
        {"a +0 b +20 \"xy\"",
         {{0, false, 'a'}, {0, false, 'b'}, {20, false, 'x'}, {0, false, 'y'}}},
        {"+100 +50 enter", {{150, false, 13}}},
        {"a\t+7\nb", {{0, false, 'a'}, {7, false, 'b'}}},
        {"y +3", {{0, false, 'y'}}},  // a wait with no key after it changes nothing
    };
    // The script is printed on a mismatch because the rows have no names of their own.
    for (const auto& c : cases) EXPECT_EQ(parse(c.script), c.keys) << c.script;
}

// Names are case-sensitive, and good tokens before the bad one do not hide it: "enter Enter" is
// refused for its second token. An empty text is refused too, alone or between good keys.
TEST(KeyScript, BadTokensAreNamedInOneLine) {
    struct Case {
        std::string script;
        // Includes the quotation marks that the message puts around the token, so a token that
        // itself starts with a quote shows two: "open without its closing quote becomes ""open".
        std::string token;
    } cases[] = {
        {"ab", "\"ab\""},
        {"enter Enter", "\"Enter\""},
        {"f13", "\"f13\""},
        {"f0", "\"f0\""},
        {"alt-1", "\"alt-1\""},
        {"alt-Q", "\"alt-Q\""},
        {"alt-", "\"alt-\""},
        {"+-5", "\"+-5\""},
        {"+1.5", "\"+1.5\""},
        {"+x", "\"+x\""},
        {"\"open", "\"\"open\""},
        {"\"ab\"c", "\"\"ab\"c\""},
        {"\xc3\xa9", "\"\xc3\xa9\""},
        {"+9999999999", "\"+9999999999\""},
        {"\"\"", "\"\"\"\""},
        {"a \"\" b", "\"\"\"\""},
    };
    for (const auto& c : cases) {
        try {
            platform::parseKeyScript(c.script);
            // Reached only when the parser did not throw. The loop then goes on with the next row.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const SettingsError& e) {
            const std::string m = e.what();
            // Searching backwards from position 0 can match only at the very start, so this means
            // "starts with". The semicolon fixes where the token ends; a longer token would not
            // pass.
            EXPECT_EQ(m.rfind("LUMENTA_KEYS: bad token " + c.token + ";", 0), 0u) << m;
            EXPECT_NE(m.find("alt-a to alt-z"), std::string::npos) << m;
            EXPECT_EQ(m.find('\n'), std::string::npos) << m;
        }
    }
}

// A variable set to an empty string counts as not set, here for the host and the snapshots folder.
TEST(Settings, DefaultsWhenNothingIsSet) {
    // The first element is spelled out because it alone gives the list its type; the second is
    // bare braces, from which no type can be deduced.
    for (const auto& e : {std::map<std::string, std::string>{},
                          {{"LUMENTA_HOST", ""}, {"LUMENTA_SNAPSHOTS", ""}}}) {
        const auto s = read(e);
        EXPECT_EQ(s.host, "desktop");
        // The number that "vga" has in the adapter table of GoodValues.
        EXPECT_EQ(s.adapter, 9);
        EXPECT_TRUE(s.keys.empty());
        EXPECT_FALSE(s.snapshots);
        EXPECT_FALSE(s.soundFile);
        EXPECT_FALSE(s.drives);
        EXPECT_EQ(s.dosMajor, 5);
        EXPECT_EQ(s.dosMinor, 0);
        EXPECT_EQ(s.textMode, 3);
        EXPECT_EQ(s.speech, platform::speech::Mode::automatic);
    }
}

TEST(Settings, GoodValues) {
    const auto s = read({{"LUMENTA_HOST", "headless"},
                         {"LUMENTA_ADAPTER", "herc"},
                         {"LUMENTA_KEYS", "+5 alt-q"},
                         {"LUMENTA_SNAPSHOTS", "/tmp/shots"},
                         {"LUMENTA_SOUND_FILE", "out.wav"},
                         {"LUMENTA_DRIVES", "a=/x;C=/home/u/dos c;"},
                         {"LUMENTA_DOS_VERSION", "2.11"},
                         {"LUMENTA_TEXT_MODE", "3x50"}});
    EXPECT_EQ(s.host, "headless");
    EXPECT_EQ(s.adapter, 7);
    // Stops the test here if the count is wrong, since keys[0] below would read outside the
    // vector.
    ASSERT_EQ(s.keys.size(), 1u);
    EXPECT_EQ(s.keys[0].after, 5);
    EXPECT_EQ(*s.snapshots, "/tmp/shots");
    EXPECT_EQ(*s.soundFile, "out.wav");
    // Two drives, although the value ends in ';': the closing separator adds no empty third one.
    // The lower-case a comes back as 'A', and the blank in the second folder is kept.
    ASSERT_EQ(s.drives->size(), 2u);
    EXPECT_EQ((*s.drives)[0].letter, 'A');
    EXPECT_EQ((*s.drives)[0].folder, "/x");
    EXPECT_EQ((*s.drives)[1].letter, 'C');
    EXPECT_EQ((*s.drives)[1].folder, "/home/u/dos c");
    EXPECT_EQ(s.dosMajor, 2);
    // The part after the dot is a whole number and not a decimal fraction: "2.11" gives 11.
    EXPECT_EQ(s.dosMinor, 11);
    EXPECT_EQ(s.textMode, platform::textmode::c80 | platform::textmode::tall);

    struct Adapter {
        const char* name;
        int driver;
    } adapters[] = {{"cga", 1},     {"mcga", 2},    {"ega", 3},  {"ega64", 4},
                    {"egamono", 5}, {"ibm8514", 6}, {"herc", 7}, {"att400", 8},
                    {"vga", 9},     {"pc3270", 10}, {"none", -2}};
    // Each call sets this one variable only, so a row cannot lean on the one before it.
    for (const auto& a : adapters) EXPECT_EQ(read({{"LUMENTA_ADAPTER", a.name}}).adapter, a.driver);
    // 3x50 is mode 3 with the 0x100 bit added, the same value as c80 | tall above.
    for (auto [token, mode] : {std::pair{"3", 3}, {"7", 7}, {"1", 1}, {"3x50", 0x103}}) {
        EXPECT_EQ(read({{"LUMENTA_TEXT_MODE", token}}).textMode, mode);
        // Checks the way back as well: the number must give the very token it was read from.
        EXPECT_EQ(platform::textModeToken(mode), token);
    }
    using platform::speech::Mode;
    for (auto [token, mode] :
         {std::pair{"auto", Mode::automatic}, {"on", Mode::on}, {"off", Mode::off}})
        EXPECT_EQ(read({{"LUMENTA_SPEECH", token}}).speech, mode);
}

// Values must match exactly, including case. A drive letter may come once whatever its case, so
// "A=/x;a=/y" is refused, and ";" is refused because it names no drive. A version needs both
// numbers, and 5.100 and 256.0 are out of range.
TEST(Settings, ABadValueIsOneLineNamingTheVariableAndWhatItTakes) {
    struct Case {
        const char* variable;
        const char* value;
        const char* takes;  // a part of the message listing the values
    } cases[] = {
        {"LUMENTA_HOST", "window", "desktop or headless"},
        {"LUMENTA_HOST", "Headless", "desktop or headless"},
        {"LUMENTA_ADAPTER", "svga",
         "cga, mcga, ega, ega64, egamono, ibm8514, herc, att400, "
         "vga, pc3270 or none"},
        {"LUMENTA_KEYS", "enter foo",
         "it takes single characters, space enter esc bs tab up down left right home end pgup "
         "pgdn ins del f1 to f12, alt-a to alt-z, \"text\" and +MS (a whole number of "
         "milliseconds), separated by blanks"},
        {"LUMENTA_DRIVES", "C:/tmp", "A=/path;C=/other/path"},
        {"LUMENTA_DRIVES", "A=/x;a=/y", "each once"},
        {"LUMENTA_DRIVES", "A=", "A=/path"},
        {"LUMENTA_DRIVES", "1=/x", "A=/path"},
        {"LUMENTA_DRIVES", ";", "A=/path"},
        {"LUMENTA_DOS_VERSION", "5", "major.minor"},
        {"LUMENTA_DOS_VERSION", "5.", "major.minor"},
        {"LUMENTA_DOS_VERSION", "v5.0", "major.minor"},
        {"LUMENTA_DOS_VERSION", "5.100", "major.minor"},
        {"LUMENTA_DOS_VERSION", "256.0", "major.minor"},
        {"LUMENTA_TEXT_MODE", "80x50", "3, 7, 1 or 3x50"},
        {"LUMENTA_TEXT_MODE", "2", "3, 7, 1 or 3x50"},
        {"LUMENTA_SPEECH", "yes", "auto, on or off"},
        {"LUMENTA_SPEECH", "ON", "auto, on or off"},
        {"LUMENTA_HOST", "head\nless", "desktop or headless"},
    };
    for (const auto& c : cases) {
        try {
            read({{c.variable, c.value}});
            ADD_FAILURE() << "accepted " << c.variable << "=" << c.value;
        } catch (const SettingsError& e) {
            const std::string m = e.what();
            // Stops after "bad " because the next word differs: LUMENTA_KEYS complains of a token,
            // LUMENTA_HOST of a value.
            EXPECT_EQ(m.rfind(std::string(c.variable) + ": bad ", 0), 0u) << m;
            EXPECT_NE(m.find(c.takes), std::string::npos) << m;
            // Matters most for the last row, whose value itself contains a newline that must not
            // reach the message.
            EXPECT_EQ(m.find('\n'), std::string::npos) << m;
        }
    }
}

// A value goes into the error line with its control characters as '?': C0, DEL, and C1 both
// as characters and as raw bytes; other characters as they are.
TEST(Settings, ABadValueIsShownWithItsControlsAsQuestionMarks) {
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\x9b2J" would read the 2 as part of the escape. A C1 character takes two bytes in UTF-8 but
    // gives a single '?'.
    struct Case {
        const char* value;
        const char* shown;
    } cases[] = {
        {"head\nless", "head?less"},
        {"\x1b[2J\x7f", "?[2J?"},
        {"a\xc2\x9b"
         "2J\xc2\x85",
         "a?2J?"},  // CSI and NEL as characters
        {"a\x9b"
         "2J\x80\x9f",
         "a?2J??"},  // and as raw bytes
        {"\xc3\xa9t\xc4\x81\xe2\x82\xac",
         "\xc3\xa9t\xc4\x81\xe2\x82\xac"},  // \u00e9, \u0101, \u20ac
        {"\xc2x\xff", "\xc2x\xff"},         // bytes that start nothing and are no C1
    };
    for (const auto& c : cases) {
        try {
            read({{"LUMENTA_HOST", c.value}});
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const SettingsError& e) {
            // The closing quote and semicolon belong to the comparison, so a byte left over after
            // the expected text fails the case.
            EXPECT_EQ(std::string(e.what()).rfind(
                          std::string("LUMENTA_HOST: bad value \"") + c.shown + "\";", 0),
                      0u)
                << e.what();
        }
    }
}

}  // namespace
