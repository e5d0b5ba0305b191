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

TEST(DosNames, HostNamesShowOnlyWhenDosCanSpellThem) {
    EXPECT_EQ(dos::names::entryNameOfHost("Install"), "INSTALL    ");
    EXPECT_EQ(dos::names::entryNameOfHost("talven.exe"), "TALVEN  EXE");
    EXPECT_EQ(dos::names::entryNameOfHost(".bashrc"), std::nullopt);
    EXPECT_EQ(dos::names::entryNameOfHost("a?b"), std::nullopt);
    EXPECT_EQ(dos::names::entryNameOfHost("notes 2.txt"), std::nullopt);
    EXPECT_EQ(dos::names::entryNameOfHost("archive.tar.gz"), std::nullopt);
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
