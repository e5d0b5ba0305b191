/*
 * Works on text alone: parsePath() takes off the drive letter, starts from that drive's current
 * directory or from the root, and applies the components one by one to a directory list. The last
 * one becomes the leaf unless the path has the form of a directory. joinDirs() turns the list back
 * into text, which is also how its length is measured.
 */
#include "platform/dos/path_parse.h"

#include "platform/dos/dos.h"

namespace dos {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Keeps empty parts, so the caller can tell a closing separator: "A\B\" gives "A", "B" and "". The
// loop runs one past the end to push the last part.
std::vector<std::string_view> splitComponents(std::string_view rest) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || isSeparator(rest[i])) {
            parts.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string joinDirs(const std::vector<names::EntryName>& dirs) {
    std::string joined;
    for (const auto& d : dirs) {
        if (!joined.empty()) joined += '\\';
        joined += names::displayName(d);
    }
    return joined;
}

std::uint16_t parsePath(const ParseInput& in, ParsedPath& out) {
    std::string_view rest = in.path;
    if (rest.empty()) return pathNotFound;
    std::uint8_t drive = in.currentDrive;
    if (rest.size() >= 2 && rest[1] == ':') {
        if (!isLetter(rest[0])) return pathNotFound;
        // Setting bit 0x20 lower-cases a letter, so 'C' and 'c' both give 2.
        drive = static_cast<std::uint8_t>((rest[0] | 0x20) - 'a');
        rest.remove_prefix(2);
    }
    if (rest.find(':') != std::string_view::npos) return pathNotFound;

    std::vector<names::EntryName> dirs;
    // No leading separator, even after a drive letter, means relative: "C:SAVE\A.DAT" with GAMES
    // current on C gives GAMES\SAVE and the leaf A.DAT.
    if (rest.empty() || !isSeparator(rest[0])) {
        if (drive < in.currentDirs.size()) dirs = in.currentDirs[drive];
    } else {
        rest.remove_prefix(1);
    }

    // "X:\" and "X:" name a directory; so does a path ending in a separator.
    std::vector<std::string_view> parts;
    if (!rest.empty()) parts = splitComponents(rest);
    bool directoryForm = parts.empty() || parts.back().empty();
    // Drops one empty part only; a second closing separator leaves another, which the loop
    // refuses.
    if (directoryForm && !parts.empty()) parts.pop_back();

    names::EntryName leaf;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        bool last = i + 1 == parts.size();
        if (part.empty()) return pathNotFound;
        if (part == ".") {
            if (last) directoryForm = true;
            continue;
        }
        if (part == "..") {
            if (dirs.empty()) return pathNotFound;
            dirs.pop_back();
            if (last) directoryForm = true;
            continue;
        }
        // Directories are always read as plain names, so a wildcard before a separator is refused.
        bool pattern = last && !directoryForm && in.wildcards;
        auto entry =
            names::toEntryName(part, pattern ? names::NameKind::pattern : names::NameKind::plain);
        if (!entry) return pathNotFound;
        if (last && !directoryForm)
            leaf = *entry;
        else
            dirs.push_back(*entry);
    }
    // Measured after ".." is applied and without the leaf: five directories of 12 characters with
    // 4 separators make 64, one too many.
    if (joinDirs(dirs).size() > maxDirectoryLength) return pathNotFound;
    out = ParsedPath{drive, std::move(dirs), std::move(leaf)};
    return ok;
}

}  // namespace dos
