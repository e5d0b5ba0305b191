// The folders' DOS names as the services keep them between look-ups, against a fresh reading.
#include <fcntl.h>
#include <stdio.h>

#include <functional>
#include <utility>

#include "dos_fixture.h"
#include "platform/files/files.h"

namespace {

using dostest::DosTest;
using dostest::fs::path;

class DosListings : public DosTest {
protected:
    // A folder large enough to be kept between look-ups, as C: with its root's descriptor.
    int keptFolder() {
        for (std::size_t i = 0; i < dos::ListingCache::smallestKept; ++i)
            tree.file("c/filler " + std::to_string(i) + ".dat");
        startDrives({{'C', tree / "c"}});
        return dos::state().drives[2].root->fd.get();
    }
    void create(const char* dosPath) {
        dos::Handle h = 0;
        ASSERT_EQ(dos::createFile(dosPath, 0, h), dos::ok) << dosPath;
        ASSERT_EQ(dos::closeFile(h), dos::ok);
    }
    void rename(const char* from, const char* to, unsigned flags = 0) {
        ASSERT_EQ(
            ::renameat2(AT_FDCWD, (tree / from).c_str(), AT_FDCWD, (tree / to).c_str(), flags), 0)
            << from << " " << to;
    }
};

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<dos::DirEntry>& v) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : v) out.emplace_back(e.hostName, e.dosName);
    return out;
}

// Each step changes the folder, through the services or on the host behind their back; after
// each, every DOS name is the one a fresh reading of the folder gives, and finds its entry.
TEST_F(DosListings, NamesStayThoseOfAFreshReadingThroughEveryChange) {
    const int folder = keptFolder();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"the services make an 8.3 name an alias would take", [&] { create("C:\\FIRST~1.DOC"); }},
        {"a long name beside it", [&] { tree.file("c/first.docx"); }},
        {"a name with a blank", [&] { tree.file("c/Long name.txt"); }},
        {"the services make a folder", [&] { ASSERT_EQ(dos::makeDirectory("C:\\SUB"), dos::ok); }},
        {"a name in lower case", [&] { tree.file("c/talven.exe"); }},
        {"the same in upper case, first in name order", [&] { tree.file("c/TALVEN.EXE"); }},
        {"the first of the two removed", [&] { dostest::fs::remove(tree / "c/TALVEN.EXE"); }},
        {"a long name renamed to an 8.3 one", [&] { rename("c/first.docx", "c/first.doc"); }},
        {"an 8.3 name renamed over another", [&] { rename("c/first.doc", "c/FIRST~1.DOC"); }},
        {"a file and a folder exchanged",
         [&] { rename("c/Long name.txt", "c/SUB", RENAME_EXCHANGE); }},
        {"a dot file", [&] { tree.file("c/.hidden"); }},
        {"the services replace a file", [&] { create("C:\\TALVEN.EXE"); }},
        {"many long names: more than a block of entries",
         [&] {
             for (std::size_t i = 0; i < 4 * dos::ListingCache::smallestKept; ++i)
                 tree.file("c/report " + std::to_string(i) + ".txt");
         }},
        {"the folder small again",
         [&] {
             for (std::size_t i = 0; i < dos::ListingCache::smallestKept; ++i)
                 dostest::fs::remove(tree / ("c/filler " + std::to_string(i) + ".dat"));
         }},
        {"half of them gone",
         [&] {
             for (std::size_t i = 0; i < 4 * dos::ListingCache::smallestKept; i += 2)
                 dostest::fs::remove(tree / ("c/report " + std::to_string(i) + ".txt"));
         }},
        {"a name moved out of the folder", [&] { rename("c/SUB", "moved"); }},
        {"and one moved in", [&] { rename("moved", "c/Back again.txt"); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        // Looked at before the change, so that what is kept has to follow it.
        ASSERT_TRUE(dos::listEntries(folder));
        step();
        const auto kept = dos::listEntries(folder);
        ASSERT_TRUE(kept);
        dos::FolderNames fresh(files::namesIn(folder));
        EXPECT_EQ(pairs(*kept), pairs(fresh.entries()));
        for (const auto& e : fresh.entries()) {
            EXPECT_EQ(dos::findEntry(folder, e.dosName), e.hostName);
            EXPECT_EQ(dos::dosNameOf(folder, e.hostName), e.dosName);
        }
    }
}

// A leftover of a maker that is gone (here of another boot: a name of ours with another boot
// id) that comes into a folder already kept goes at the next look-up, as at a reading.
TEST_F(DosListings, ALeftoverComingIntoAKeptFolderGoesAtTheNextLookUp) {
    const int folder = keptFolder();
    ASSERT_TRUE(dos::listEntries(folder));
    files::Temporary ours;
    ASSERT_TRUE(ours.claim(folder));
    std::string leftover = ours.name();
    ours.forget();
    for (std::size_t i = 9; i < 9 + 32; ++i) leftover[i] = leftover[i] == 'a' ? 'b' : 'a';
    tree.file("c/" + leftover);
    tree.file("c/.profile", "the user's");
    ASSERT_TRUE(dos::listEntries(folder));
    EXPECT_FALSE(dostest::fs::exists(tree / "c" / leftover));
    EXPECT_TRUE(dostest::fs::exists(tree / "c/.profile"));
}

}  // namespace
