#pragma once

#include <optional>
#include <string>
#include <string_view>

// DOS file names: the characters DOS allows, the 8.3 cut, and wildcard patterns.
namespace dos::names {

// A DOS name in its directory-entry form: 8 + 3 characters, blank-padded, upper case.
// A pattern holds '?' where any character matches.
using EntryName = std::string;

enum class NameKind { plain, pattern };

// Cuts one path component to 8.3 the way DOS does (longer parts are silently shortened),
// upper case. nullopt for a name DOS refuses: a forbidden character, a second dot, an empty
// base, or a wildcard where `kind` is plain. '*' fills the rest of its part with '?'.
std::optional<EntryName> toEntryName(std::string_view component, NameKind kind);

// "NAME.EXT" (no dot when the extension is blank) from the entry form.
std::string displayName(const EntryName& entry);

// The DOS name under which a host directory entry shows, or nullopt for a host name that
// DOS cannot spell (dot files, blanks, several dots, forbidden characters).
std::optional<EntryName> entryNameOfHost(std::string_view hostName);

bool matches(const EntryName& pattern, const EntryName& entry);

bool hasWildcards(const EntryName& entry);

// DOS upper-cases only the ASCII letters here; code page characters stay as they are.
std::string upperAscii(std::string_view s);

// Names that DOS runs as programs.
bool isExecutableName(const EntryName& entry);

}  // namespace dos::names
