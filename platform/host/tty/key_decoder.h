#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace platform::terminal {

// How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
constexpr int escapeTimeoutMs = 100;

// How bytes from 80h up are read where the locale's encoding is not UTF-8: `upper[b - 0x80]` is
// the code page 437 code of the character byte b is (0: none). With `highBitIsAlt` (a terminal
// whose meta mode could not be switched to Esc) every such byte is Alt plus its low seven bits.
struct SingleByteInput {
    std::array<std::uint8_t, 128> upper{};
    bool highBitIsAlt = true;
};

// Turns the bytes a terminal sends into PC keys: escape sequences of xterm, vt220, rxvt and
// the Linux console; Esc followed by a letter as Alt+letter; UTF-8 characters as code page 437.
// A byte with its high bit set is a UTF-8 character's only when the whole character comes
// with it (a terminal sends a character in one piece); otherwise it is a terminal in meta
// mode sending Alt: its lead byte alone (left without a continuation, or with nothing after
// it by the escape timeout) and a byte that starts no character are Alt plus the character
// of their low seven bits.
// Where the locale is not UTF-8, bytes from 80h up are read as `SingleByteInput` says.
// Pure: the caller does the reading and the timing.
class KeyDecoder {
public:
    explicit KeyDecoder(const std::optional<SingleByteInput>& singleByte = std::nullopt)
        : singleByte_(singleByte) {}
    void feed(std::uint8_t byte, std::vector<PcKey>& out);
    void feed(std::span<const std::uint8_t> bytes, std::vector<PcKey>& out);
    // Nothing came for escapeTimeoutMs: settles what is held (a lone Esc is Esc, a lone
    // high byte Alt).
    void flush(std::vector<PcKey>& out);
    // Bytes held for an unfinished sequence: the caller should time them out.
    bool pending() const { return !held_.empty(); }

private:
    void plain(std::uint8_t byte, std::vector<PcKey>& out);
    void escape(std::uint8_t byte, std::vector<PcKey>& out);
    void utf8(std::uint8_t byte, std::vector<PcKey>& out);
    void meta(std::uint8_t byte, std::vector<PcKey>& out);
    void notUtf8(std::vector<PcKey>& out);  // what is held was a meta byte, not a character

    std::optional<SingleByteInput> singleByte_;
    std::string held_;
    bool afterCr_ = false;  // a LF right after a CR belongs to the same line end
};

}  // namespace platform::terminal
