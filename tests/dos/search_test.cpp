// Find-first: names with and without wildcards, and the attribute mask.
#include "dos_fixture.h"

namespace {

using dostest::DosTest;

// Runs findFirst over one small C: drive and compares the code and, on success, the name,
// attributes and size found. SetUp makes the files before the drive is started; the rows only read
// them, so they can stand in any order. Plain files turn up under mask 0x00 as well as 0x3F, while
// a directory needs the 0x10 bit.
class DosSearch : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        tree.file("c/outline.doc", "12345");
        // Made after outline.doc but first by name, so "*.DOC" finding it shows that the order is
        // by name.
        tree.file("c/changes.doc", "1");
        tree.file("c/talven.exe", "program", dostest::fs::perms(0755));
        // No write permission on the host shows as attrReadOnly beside attrArchive.
        tree.file("c/locked.txt", "", dostest::fs::perms(0444));
        tree.dir("c/Lumenta");
        // Dot files have no DOS name, so even mask 0x3F does not find this one.
        tree.file("c/.hidden");
        startDrives({{'C', tree / "c"}});
    }
};

TEST_F(DosSearch, Table) {
    struct Row {
        const char* path;
        std::uint8_t mask;
        std::uint16_t code;
        const char* name;
        std::uint8_t attr;
        std::uint32_t size;
    };
    const Row rows[] = {
        {"C:\\LUMENTA", 0x3F, dos::ok, "LUMENTA", dos::attrDirectory, 0},
        {"C:\\LUMENTA", 0x00, dos::noMoreFiles, "", 0, 0},  // directories only when asked for
        {"C:\\lumenta", 0x10, dos::ok, "LUMENTA", dos::attrDirectory, 0},
        {"C:\\OUTLINE.DOC", 0x00, dos::ok, "OUTLINE.DOC", dos::attrArchive, 5},
        {"C:\\*.DOC", 0x00, dos::ok, "CHANGES.DOC", dos::attrArchive, 1},  // name order
        {"C:\\O*.*", 0x3F, dos::ok, "OUTLINE.DOC", dos::attrArchive, 5},
        {"C:\\T?LVEN.EXE", 0x00, dos::ok, "TALVEN.EXE", dos::attrArchive, 7},
        {"C:\\LOCKED.TXT", 0x00, dos::ok, "LOCKED.TXT", dos::attrArchive | dos::attrReadOnly, 0},
        {"C:\\L*", 0x00, dos::noMoreFiles, "", 0, 0},  // "L???????   ": names without extension
        {"C:\\L*", 0x10, dos::ok, "LUMENTA", dos::attrDirectory, 0},
        {"C:\\*.HIDDEN", 0x3F, dos::noMoreFiles, "", 0, 0},
        {"C:\\MISSING.DOC", 0x3F, dos::noMoreFiles, "", 0, 0},
        {"C:\\", 0x3F, dos::noMoreFiles, "", 0, 0},
        {"C:\\OUTLINE.DOC", dos::attrVolume, dos::noMoreFiles, "", 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        dos::FindData found;
        std::uint16_t code = dos::findFirst(r.path, r.mask, found);
        EXPECT_EQ(code, r.code);
        // The name, attribute and size of a noMoreFiles row are fillers.
        if (code != dos::ok) continue;
        EXPECT_EQ(found.name, r.name);
        EXPECT_EQ(found.attr, r.attr);
        EXPECT_EQ(found.size, r.size);
    }
}

}  // namespace
