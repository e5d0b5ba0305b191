#include "platform/host/tty/key_decoder.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/host/host.h"

namespace platform::terminal {
namespace {

constexpr std::uint8_t escByte = 0x1B;
constexpr std::uint8_t shiftTabScan = 15;
constexpr std::size_t maxSequence = 32;  // longer is junk, dropped whole

// Final byte of "ESC [ ... X" or "ESC O X" (modifier parameters are ignored).
constexpr std::array<std::pair<char, std::uint8_t>, 11> finalKeys = {{
    {'A', key::up},
    {'B', key::down},
    {'C', key::right},
    {'D', key::left},
    {'H', key::home},
    {'F', key::end},
    {'P', key::f1},
    {'Q', key::f1 + 1},
    {'R', key::f1 + 2},
    {'S', key::f1 + 3},
    {'Z', shiftTabScan},
}};

// "ESC [ n ~" (vt220, rxvt, Linux console).
constexpr std::array<std::pair<int, std::uint8_t>, 20> tildeKeys = {{
    {1, key::home},    {2, key::ins},     {3, key::del},     {4, key::end},     {5, key::pgUp},
    {6, key::pgDn},    {7, key::home},    {8, key::end},     {11, key::f1},     {12, key::f1 + 1},
    {13, key::f1 + 2}, {14, key::f1 + 3}, {15, key::f1 + 4}, {17, key::f1 + 5}, {18, key::f1 + 6},
    {19, key::f1 + 7}, {20, key::f1 + 8}, {21, key::f1 + 9}, {23, key::f11},    {24, key::f12},
}};

// "ESC [ [ X", the Linux console's F1 to F5.
constexpr std::string_view linuxFunctionFinals = "ABCDE";

template <typename Table, typename Key>
std::optional<std::uint8_t> lookup(const Table& table, Key k) {
    for (const auto& [from, scan] : table)
        if (from == k) return scan;
    return std::nullopt;
}

bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool isParameter(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }

int firstParameter(std::string_view params) {
    int n = 0;
    bool any = false;
    for (char c : params) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        any = true;
        if (n > 9999) break;
    }
    return any ? n : 1;
}

std::optional<std::uint8_t> decodeSequence(std::string_view seq) {
    // seq is ESC, the introducer, parameters and the final byte.
    const char introducer = seq[1];
    const char final = seq.back();
    const std::string_view params = seq.substr(2, seq.size() - 3);
    if (params.find('\x7f') != std::string_view::npos) return std::nullopt;  // overlong
    if (introducer == '[' && params == "[") {
        auto i = linuxFunctionFinals.find(final);
        if (i == std::string_view::npos) return std::nullopt;
        return std::uint8_t(key::f1 + i);
    }
    if (introducer == '[' && final == '~') return lookup(tildeKeys, firstParameter(params));
    return lookup(finalKeys, final);
}

std::size_t utf8Length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::vector<PcKey>& out) {
    for (std::uint8_t b : bytes) feed(b, out);
}

void KeyDecoder::feed(std::uint8_t byte, std::vector<PcKey>& out) {
    if (held_.empty()) {
        if (singleByte_ && byte >= 0x80) {
            afterCr_ = false;
            if (singleByte_->highBitIsAlt)
                meta(byte, out);
            else if (const std::uint8_t code = singleByte_->upper[byte - 0x80]; code != 0)
                out.push_back({false, code});
            return;
        }
        if (byte == escByte || utf8Length(byte) != 0) {
            held_ += char(byte);
            afterCr_ = false;
        } else if (byte < 0x80) {
            plain(byte, out);
        } else if (byte >= 0xC0) {
            meta(byte, out);  // no UTF-8 character starts with it
        }
        // a continuation byte that continues nothing is dropped
        return;
    }
    if (std::uint8_t(held_[0]) == escByte)
        escape(byte, out);
    else
        utf8(byte, out);
}

void KeyDecoder::meta(std::uint8_t byte, std::vector<PcKey>& out) {
    const char c = char(byte & 0x7F);
    afterCr_ = false;
    if (std::uint8_t scan = key::altScan(c); scan != 0)
        out.push_back({true, scan});
    else if (c >= 0x40 && c < 0x7F)
        out.push_back({false, std::uint8_t(c)});  // no Alt code on the PC: the character
}

void KeyDecoder::plain(std::uint8_t byte, std::vector<PcKey>& out) {
    const bool lf = byte == '\n';
    if (lf && afterCr_) {
        afterCr_ = false;
        return;
    }
    afterCr_ = byte == '\r';
    switch (byte) {
        case 0:
            return;  // a lone 0 would read as the start of an extended key
        case 0x7F:
            out.push_back({false, key::backspace});
            return;
        case '\r':
        case '\n':
            out.push_back({false, key::enter});
            return;
        default:
            out.push_back({false, byte});
            return;
    }
}

void KeyDecoder::escape(std::uint8_t byte, std::vector<PcKey>& out) {
    if (held_.size() == 1) {
        if (byte == '[' || byte == 'O') {
            held_ += char(byte);
            return;
        }
        held_.clear();
        if (std::uint8_t scan = key::altScan(char(byte)); scan != 0) {
            out.push_back({true, scan});
            return;
        }
        out.push_back({false, key::esc});
        feed(byte, out);  // a second Esc starts a sequence of its own
        return;
    }
    const bool linuxPrefix = held_ == "\x1b[" && byte == '[';
    if (isFinal(byte) && !linuxPrefix) {
        held_ += char(byte);
        if (auto scan = decodeSequence(held_)) out.push_back({true, *scan});
        held_.clear();
        return;
    }
    if (isParameter(byte) || linuxPrefix) {
        // An overlong run is junk: it is kept short and dropped at its final byte.
        if (held_.size() < maxSequence)
            held_ += char(byte);
        else
            held_.back() = '\x7f';
        return;
    }
    // A control byte breaks the sequence off: drop it, keep the byte.
    held_.clear();
    feed(byte, out);
}

void KeyDecoder::utf8(std::uint8_t byte, std::vector<PcKey>& out) {
    if ((byte & 0xC0) != 0x80) {
        notUtf8(out);
        feed(byte, out);
        return;
    }
    held_ += char(byte);
    const std::size_t length = utf8Length(std::uint8_t(held_[0]));
    if (held_.size() < length) return;
    const auto lead = std::uint8_t(held_[0]);
    char32_t cp = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = 1; i < length; ++i) cp = cp << 6 | (std::uint8_t(held_[i]) & 0x3F);
    const bool valid = length == 2 ||
                       (length == 3 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ||
                       (length == 4 && cp >= 0x10000 && cp <= 0x10FFFF);
    if (!valid) {
        notUtf8(out);
        return;
    }
    held_.clear();
    const std::uint8_t ch = cp437::fromUnicode(cp);
    // A character the code page does not have is no key at all, not a question mark.
    if (ch != '?' && ch != 0) out.push_back({false, ch});
}

void KeyDecoder::notUtf8(std::vector<PcKey>& out) {
    const auto lead = std::uint8_t(held_[0]);
    held_.clear();
    meta(lead, out);
}

void KeyDecoder::flush(std::vector<PcKey>& out) {
    if (held_.empty()) return;
    if (std::uint8_t(held_[0]) != escByte) {
        notUtf8(out);  // a lead byte that no character followed
        return;
    }
    const std::string held = std::move(held_);
    held_.clear();
    if (held.size() == 1) {
        out.push_back({false, key::esc});
    } else if (held.size() == 2) {
        // Esc then '[' or 'O' typed by hand: Alt-O, or Esc and '['.
        if (std::uint8_t scan = key::altScan(held[1]); scan != 0) {
            out.push_back({true, scan});
        } else {
            out.push_back({false, key::esc});
            out.push_back({false, std::uint8_t(held[1])});
        }
    }
    // a longer unfinished sequence is dropped
}

}  // namespace platform::terminal
