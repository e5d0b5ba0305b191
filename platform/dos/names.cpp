#include "platform/dos/names.h"

#include <algorithm>
#include <array>

namespace dos::names {
namespace {

constexpr std::size_t baseLength = 8;
constexpr std::size_t extLength = 3;

// Besides letters and digits, these are the only ASCII characters DOS takes in a name.
constexpr std::string_view allowedPunctuation = "!#$%&'()-@^_`{}~";

constexpr std::array<std::string_view, 3> programs{"EXE", "COM", "BAT"};

bool isNameChar(unsigned char c) {
    if (c >= 0x80) return true;  // code page characters are names' own business
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    return allowedPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

bool isWildcard(char c, NameKind kind) {
    return kind == NameKind::pattern && (c == '*' || c == '?');
}

// Fills one blank-padded field of the entry name; false on a refused character. DOS checks
// the whole part, then keeps what fits.
bool fillField(std::string_view part, std::size_t width, NameKind kind, EntryName& out) {
    for (char c : part)
        if (!isWildcard(c, kind) && !isNameChar(static_cast<unsigned char>(c))) return false;
    std::string field;
    for (char c : part) {
        if (field.size() >= width) break;
        if (c == '*' && kind == NameKind::pattern) {
            field.resize(width, '?');  // the rest of the part is ignored
            break;
        }
        field += c;
    }
    field.resize(width, ' ');
    out += upperAscii(field);
    return true;
}

}  // namespace

std::optional<EntryName> toEntryName(std::string_view component, NameKind kind) {
    auto dot = component.find('.');
    std::string_view base = component.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
    if (base.empty()) return std::nullopt;
    if (ext.find('.') != std::string_view::npos) return std::nullopt;
    EntryName entry;
    if (!fillField(base, baseLength, kind, entry)) return std::nullopt;
    if (!fillField(ext, extLength, kind, entry)) return std::nullopt;
    return entry;
}

std::string displayName(const EntryName& entry) {
    auto trimmed = [](std::string_view s) {
        auto end = s.find_last_not_of(' ');
        return std::string(end == std::string_view::npos ? std::string_view{}
                                                         : s.substr(0, end + 1));
    };
    std::string_view e = entry;
    std::string name = trimmed(e.substr(0, baseLength));
    std::string ext = trimmed(e.substr(baseLength));
    return ext.empty() ? name : name + "." + ext;
}

bool isHiddenHostName(std::string_view hostName) {
    return hostName.empty() || hostName.front() == '.';
}

std::optional<EntryName> shortNameOfHost(std::string_view hostName) {
    // Wildcard characters in a host name would otherwise read as a pattern.
    if (isHiddenHostName(hostName) || hostName.find_first_of("*?") != std::string_view::npos)
        return std::nullopt;
    auto entry = toEntryName(hostName, NameKind::plain);
    // Only a name that needed no cut is itself ("name." and "longername" are not).
    if (!entry || displayName(*entry) != upperAscii(hostName)) return std::nullopt;
    return entry;
}

EntryName aliasOf(std::string_view hostName, unsigned number) {
    const std::size_t dot = hostName.find_last_of('.');
    const bool hasExt = dot != std::string_view::npos && dot > 0;
    // Code page bytes become '_' too: a cut must not split a host character in two.
    const auto squeezed = [](std::string_view part) {
        std::string out;
        for (char c : part) {
            const auto u = static_cast<unsigned char>(c);
            if (c == ' ' || c == '.') continue;
            out += u < 0x80 && isNameChar(u) ? c : '_';
        }
        return upperAscii(out);
    };
    std::string base = squeezed(hasExt ? hostName.substr(0, dot) : hostName);
    std::string ext = hasExt ? squeezed(hostName.substr(dot + 1)) : std::string{};
    if (base.empty()) base = "_";
    const std::string tail = "~" + std::to_string(number);
    base = base.substr(0, baseLength - std::min(tail.size(), baseLength - 1)) + tail;
    base.resize(baseLength, ' ');
    ext.resize(extLength, ' ');
    return base.substr(0, baseLength) + ext.substr(0, extLength);
}

bool matches(const EntryName& pattern, const EntryName& entry) {
    if (pattern.size() != entry.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != entry[i]) return false;
    return true;
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool hasWildcards(const EntryName& entry) { return entry.find('?') != std::string::npos; }

bool isExecutableName(const EntryName& entry) {
    std::string_view ext = std::string_view(entry).substr(baseLength);
    return std::find(programs.begin(), programs.end(), ext) != programs.end();
}

}  // namespace dos::names
