// DOS names: what DOS takes, how it cuts to 8.3, and how host names show.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/dos/dos_testing.h"

namespace {

using dos::names::NameKind;

struct NameCase {
    const char* input;
    NameKind kind;
    std::optional<std::string> entry;  // nullopt: refused
};

TEST(DosNames, CutsAndRefusesAsDosDoes) {
    const NameCase cases[] = {
        {"readme.txt", NameKind::plain, "README  TXT"},
        {"EDUCATIONAL", NameKind::plain, "EDUCATIO   "},
        {"educational.docs", NameKind::plain, "EDUCATIODOC"},
        {"FILE.", NameKind::plain, "FILE       "},
        {"a-b_c~1", NameKind::plain, "A-B_C~1    "},
        {"A.B.C", NameKind::plain, std::nullopt},
        {".PROFILE", NameKind::plain, std::nullopt},
        {"", NameKind::plain, std::nullopt},
        {"MY FILE", NameKind::plain, std::nullopt},
        {"A|B", NameKind::plain, std::nullopt},
        {"ABCDEFGHI+", NameKind::plain, std::nullopt},  // refused even past the cut
        {"A\x01", NameKind::plain, std::nullopt},
        {"X.[Y]", NameKind::plain, std::nullopt},
        {"*.EXE", NameKind::plain, std::nullopt},
        {"*.EXE", NameKind::pattern, "????????EXE"},
        {"*.*", NameKind::pattern, "???????????"},
        {"A?C*", NameKind::pattern, "A?C?????   "},
        {"LUM*.D?C", NameKind::pattern, "LUM?????D?C"},
    };
    for (const auto& c : cases) {
        auto entry = dos::names::toEntryName(c.input, c.kind);
        EXPECT_EQ(entry, c.entry) << c.input;
    }
}

// A host name is its own DOS name only when it is one already; every other one gets an
// alias as DOS filesystems gave long names, and dot files show under none.
TEST(DosNames, HostNamesAreShortNamesOrGetAliases) {
    using dos::names::aliasOf;
    using dos::names::shortNameOfHost;
    const struct {
        const char* host;
        std::optional<dos::names::EntryName> shortName;
        dos::names::EntryName firstAlias;
    } rows[] = {
        {"Install", "INSTALL    ", "INSTAL~1   "},
        {"talven.exe", "TALVEN  EXE", "TALVEN~1EXE"},
        {"first.docx", std::nullopt, "FIRST~1 DOC"},
        {"Terms.docx", std::nullopt, "TERMS~1 DOC"},
        {"outline.doc_backup", std::nullopt, "OUTLIN~1DOC"},
        {"educational", std::nullopt, "EDUCAT~1   "},
        {"notes 2.txt", std::nullopt, "NOTES2~1TXT"},
        {"archive.tar.gz", std::nullopt, "ARCHIV~1GZ "},
        {"a+b=c.txt", std::nullopt, "A_B_C~1 TXT"},
        {"a?b", std::nullopt, "A_B~1      "},
        {"name.", std::nullopt, "NAME~1     "},
        {"r\xc3\xa9sum\xc3\xa9s.txt", std::nullopt, "R__SUM~1TXT"},  // no host character cut in two
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.host);
        EXPECT_EQ(shortNameOfHost(r.host), r.shortName);
        EXPECT_EQ(aliasOf(r.host, 1), r.firstAlias);
    }
    // Past nine, the base gives up a character more.
    EXPECT_EQ(aliasOf("educational", 12), "EDUCA~12   ");
    EXPECT_EQ(shortNameOfHost(".bashrc"), std::nullopt);
    EXPECT_TRUE(dos::names::isHiddenHostName(".lumenta-0123abcd"));
    EXPECT_EQ(dos::names::displayName("TALVEN  EXE"), "TALVEN.EXE");
    EXPECT_EQ(dos::names::displayName("LUMENTA    "), "LUMENTA");
}

TEST(DosNames, PatternsMatchBlankPaddedFields) {
    auto pattern = *dos::names::toEntryName("*.DOC", NameKind::pattern);
    EXPECT_TRUE(dos::names::matches(pattern, "OUTLINE DOC"));
    EXPECT_FALSE(dos::names::matches(pattern, "OUTLINE EXE"));
    auto exact = *dos::names::toEntryName("A?.", NameKind::pattern);
    EXPECT_TRUE(dos::names::matches(exact, "A          "));  // '?' also matches the padding
    EXPECT_TRUE(dos::names::matches(exact, "AB         "));
    EXPECT_FALSE(dos::names::matches(exact, "ABC        "));
}

TEST(DosNames, ProgramsAreExeComAndBat) {
    EXPECT_TRUE(dos::names::isExecutableName("INSTALL EXE"));
    EXPECT_TRUE(dos::names::isExecutableName("CMD     COM"));
    EXPECT_TRUE(dos::names::isExecutableName("GO      BAT"));
    EXPECT_FALSE(dos::names::isExecutableName("EXE     DOC"));
    EXPECT_FALSE(dos::names::isExecutableName("README     "));
}

}  // namespace
