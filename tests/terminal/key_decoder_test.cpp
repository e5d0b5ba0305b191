/*
 * Feeds terminal input bytes to the key decoder and compares the PC key codes that come out. Most
 * of the cases are rows of one table, run through a helper that sends the bytes and then flushes,
 * which stands for the escape timeout. The tests after the table drive the decoder by hand,
 * because they look at what it holds back between bytes and at what comes out with no flush.
 */
#include "platform/host/tty/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host.h"

namespace {

using platform::PcKey;
using platform::terminal::KeyDecoder;
namespace key = platform::key;

// The flag in a PcKey separates the two kinds of code: false goes with a character code, true with
// the scan code of an extended key. So ch(16) and ext(16) are different keys, the second being
// Alt-Q.
PcKey ch(std::uint8_t c) { return {false, c}; }
PcKey ext(std::uint8_t scan) { return {true, scan}; }

// Feeds the bytes as one read, then lets the escape timeout pass.
std::vector<PcKey> decode(std::string_view bytes, bool timeout = true) {
    // A new decoder for each call, so an unfinished sequence in one case cannot leak into the
    // next.
    KeyDecoder d;
    std::vector<PcKey> out;
    for (char c : bytes) d.feed(std::uint8_t(c), out);
    if (timeout) d.flush(out);
    return out;
}

// The bytes are a std::string so that a row can hold a NUL, which then needs an explicit length.
// Literals are split where a hex digit follows an escape: "\x1ba" would be read as one escape, not
// as Esc and a.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<PcKey> keys;
};

class Sequences : public ::testing::TestWithParam<Case> {};

TEST_P(Sequences, DecodeToPcCodes) {
    const Case& c = GetParam();
    EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

// The meta rows follow from clearing the high bit: 0xF1 becomes 0x71, q, so Alt-Q, scan code 16.
// The same byte range also starts UTF-8 characters, so a lead byte counts as meta only when no
// valid character follows: 0xC3 0xA9 is one letter, but 0xC3 before d is 0x43, Alt-C (46), and
// then d. Where the letter has no Alt code the plain character comes out, as 0xDB gives [.
// Leftover continuation bytes are dropped.
const Case cases[] = {
    // ordinary keys
    {"letters and digits", "aZ7", {ch('a'), ch('Z'), ch('7')}},
    {"backspace as DEL", "\x7f", {ch(key::backspace)}},
    {"backspace as BS", "\x08", {ch(key::backspace)}},
    {"enter as CR", "\r", {ch(key::enter)}},
    {"enter as LF", "\n", {ch(key::enter)}},
    {"CR LF is one line end", "\r\n", {ch(key::enter)}},
    {"two LF are two", "\n\n", {ch(key::enter), ch(key::enter)}},
    {"CR CR are two", "\r\r", {ch(key::enter), ch(key::enter)}},
    {"tab", "\t", {ch(key::tab)}},
    {"control letters pass", "\x11\x13", {ch(17), ch(19)}},
    {"NUL is dropped", std::string("a\0b", 3), {ch('a'), ch('b')}},
    // Esc and Alt
    {"Esc alone after the timeout", "\x1b", {ch(key::esc)}},
    {"Alt-Q", "\x1bq", {ext(16)}},
    {"Alt-Q with shift", "\x1bQ", {ext(16)}},
    {"Alt-A, Alt-Z",
     "\x1b"
     "a\x1bz",
     {ext(30), ext(44)}},
    {"Esc Esc", "\x1b\x1b", {ch(key::esc), ch(key::esc)}},
    {"Esc then digit is two keys",
     "\x1b"
     "1",
     {ch(key::esc), ch('1')}},
    {"Esc then Enter", "\x1b\r", {ch(key::esc), ch(key::enter)}},
    {"Esc O alone is Alt-O", "\x1bO", {ext(24)}},
    {"Esc [ alone is Esc and [", "\x1b[", {ch(key::esc), ch('[')}},
    {"Esc before an arrow", "\x1b\x1b[A", {ch(key::esc), ext(key::up)}},
    // xterm, normal and application cursor keys
    {"xterm arrows",
     "\x1b[A\x1b[B\x1b[C\x1b[D",
     {ext(key::up), ext(key::down), ext(key::right), ext(key::left)}},
    {"application arrows",
     "\x1bOA\x1bOB\x1bOC\x1bOD",
     {ext(key::up), ext(key::down), ext(key::right), ext(key::left)}},
    {"xterm home end",
     "\x1b[H\x1b[F\x1bOH\x1bOF",
     {ext(key::home), ext(key::end), ext(key::home), ext(key::end)}},
    {"modified arrow keeps the key", "\x1b[1;5A\x1b[1;3D", {ext(key::up), ext(key::left)}},
    // vt220 / Linux console / rxvt editing keys
    {"vt220 editing keys",
     "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
     {ext(key::home), ext(key::ins), ext(key::del), ext(key::end), ext(key::pgUp), ext(key::pgDn)}},
    {"rxvt home end", "\x1b[7~\x1b[8~", {ext(key::home), ext(key::end)}},
    {"modified delete", "\x1b[3;5~", {ext(key::del)}},
    // function keys
    {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
    {"xterm modified F1", "\x1b[1;2P", {ext(59)}},
    {"vt220 F1-F5",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"F6-F10",
     "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"F11 F12", "\x1b[23~\x1b[24~", {ext(key::f11), ext(key::f12)}},
    {"Linux console F1-F5",
     "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"shift-tab", "\x1b[Z", {ext(15)}},
    // what is not a key
    {"unknown sequences vanish whole", "\x1b[200~x\x1b[99~\x1b[I", {ch('x')}},
    {"sequence broken by a control byte", "\x1b[1\ra", {ch(key::enter), ch('a')}},
    {"overlong sequence dropped whole", "\x1b[" + std::string(40, '1') + "~a", {ch('a')}},
    {"overlong arrow dropped too", "\x1b[" + std::string(40, ';') + "Ab", {ch('b')}},
    // UTF-8 characters into code page 437
    {"e acute", "\xc3\xa9", {ch(0x82)}},
    {"box drawing", "\xe2\x94\x82\xe2\x96\x91", {ch(0xB3), ch(0xB0)}},
    {"not in the code page",
     "\xe2\x82\xac"
     "a",
     {ch('a')}},
    {"four-byte character",
     "\xf0\x9f\x98\x80"
     "b",
     {ch('b')}},
    {"stray continuation byte",
     "\x80"
     "c",
     {ch('c')}},
    {"Alt then a UTF-8 letter", "\x1b\xc3\xa9", {ch(key::esc), ch(0x82)}},
    // a terminal in meta mode: Alt sets the high bit, a whole UTF-8 character is still one
    {"meta Alt-Q", "\xf1", {ext(16)}},
    {"meta Alt-Q, then q", "\xf1q", {ext(16), ch('q')}},
    {"meta Alt-A, Alt-Z, shifted Alt-Q", "\xe1\xfa\xd1", {ext(30), ext(44), ext(16)}},
    {"meta beside UTF-8", "\xf1\xc3\xa9\xf1", {ext(16), ch(0x82), ext(16)}},
    {"a lead byte cut short is meta",
     "\xc3"
     "d",
     {ext(46), ch('d')}},
    {"an unfinished character is its lead as meta", "\xe2\x94", {ext(48)}},
    {"an overlong form is no character", "\xe0\x80\x80", {ch('`')}},
    {"meta of a key without an Alt code",
     "\xdb"
     "x",
     {ch('['), ch('x')}},
};

// Each row becomes a test of its own, numbered by its place in the table, so a row put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Terminals, Sequences, ::testing::ValuesIn(cases));

// A lone 0x1b may be the Esc key or the start of a sequence, and only the passing of time can
// tell. Until then nothing comes out and pending() says that a flush is still owed.
TEST(KeyDecoder, HoldsAnEscUntilTheTimeout) {
    KeyDecoder d;
    std::vector<PcKey> out;
    d.feed(0x1b, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.pending());
    d.flush(out);
    EXPECT_EQ(out, std::vector<PcKey>{ch(key::esc)});
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStillDecodes) {
    KeyDecoder d;
    std::vector<PcKey> out;
    d.feed(0x1b, out);
    d.feed('[', out);
    EXPECT_TRUE(out.empty());
    // A flush at this point would end the wait and give Esc and [ as two keys, as the table has
    // it.
    EXPECT_TRUE(d.pending());
    d.feed('5', out);
    d.feed('~', out);
    EXPECT_EQ(out, std::vector<PcKey>{ext(key::pgUp)});
    EXPECT_FALSE(d.pending());
}

// Without the flush, a key still held back would be missing from the result. Both sequences end
// with a byte that settles them, q and A.
TEST(KeyDecoder, CompleteKeysNeedNoTimeout) {
    EXPECT_EQ(decode("\x1bq\x1b[A", false), (std::vector<PcKey>{ext(16), ext(key::up)}));
}

}  // namespace
