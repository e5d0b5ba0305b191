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

// The DOS name a host name is as it stands: a valid 8.3 name in any case ("Talven.exe"), or
// nullopt for a name that needs an alias (longer parts, blanks, several dots, characters DOS
// forbids) or that DOS never shows (dot files).
std::optional<EntryName> shortNameOfHost(std::string_view hostName);

// True for host names DOS never shows, not even under an alias: names starting with a dot,
// the host's hidden files (and the services' own files being written).
bool isHiddenHostName(std::string_view hostName);

// The alias `number` (1 and up) of a host name that is no 8.3 name, as DOS filesystems gave
// long names: the name upper-cased, without blanks and inner dots, characters DOS forbids as
// '_', the base cut to leave room for "~N", the extension from the last dot, cut to 3
// ("first.docx" 1: "FIRST~1 DOC"; "archive.tar.gz" 2: "ARCHIV~2GZ ").
EntryName aliasOf(std::string_view hostName, unsigned number);

bool matches(const EntryName& pattern, const EntryName& entry);

bool hasWildcards(const EntryName& entry);

// DOS upper-cases only the ASCII letters here; code page characters stay as they are.
std::string upperAscii(std::string_view s);

// Names that DOS runs as programs.
bool isExecutableName(const EntryName& entry);

}  // namespace dos::names
