// Reading and making files beneath a folder's descriptor: whatever a name holds, nothing
// waits, nothing is written through a link, nothing hidden is left behind.
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Files : ::testing::Test {
    testsupport::TempFolder tmp{"lumenta-files"};
    const fs::path& dir = tmp.path();
    files::Fd folder;
    void SetUp() override {
        std::ofstream(dir / "file") << "inside";
        std::ofstream(dir / "outside") << "keep";
        fs::create_symlink(dir / "outside", dir / "link");
        fs::create_directory(dir / "folder");
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        folder = files::openFolder(dir);
    }
    std::vector<std::string> hidden() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename());
        return out;
    }
};

TEST_F(Files, ReadingTakesARegularFileOnly) {
    struct Case {
        const char* name;
        std::size_t max;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {"file", 6, nullptr},
        {"file", 5, "too large"},
        {"fifo", 100, "not a regular file"},  // opened without a writer, never waited on
        {"link", 100, "not a regular file"},
        {"folder", 100, "not a regular file"},
        {"missing", 100, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const auto got = files::readFile(folder.get(), c.name, c.max);
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_EQ(std::string(got.begin(), got.end()), "inside");
        } catch (const files::FileError& e) {
            EXPECT_STREQ(e.what(), c.refusal ? c.refusal : "read");
        }
    }
}

TEST_F(Files, ANewFileReplacesAFileOrALinkAndRefusesTheRest) {
    for (const char* name : {"file", "link", "new"}) {
        SCOPED_TRACE(name);
        files::writeFile(folder.get(), name, bytes("written"));
        struct stat st {};
        ASSERT_EQ(::lstat((dir / name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(text(dir / name), "written");
    }
    EXPECT_EQ(text(dir / "outside"), "keep");
    for (const char* name : {"fifo", "folder", "", ".", "..", "a/b"}) {
        SCOPED_TRACE(name);
        try {
            files::writeFile(folder.get(), name, bytes("written"));
            ADD_FAILURE() << "written";
        } catch (const files::FileError& e) {
            EXPECT_STREQ(e.what(), "not a regular file");
        }
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(hidden().empty());
}

// Until it is put in place the file has a hidden name of its own; a file never put in place
// goes with its object, and the name keeps what it held.
TEST_F(Files, ANewFileNotPutInPlaceLeavesNothing) {
    {
        files::NewFile f(folder.get(), "file");
        ASSERT_EQ(f.writeAt(bytes("half"), 0), 4u);
        EXPECT_EQ(hidden().size(), 1u);
    }
    EXPECT_TRUE(hidden().empty());
    EXPECT_EQ(text(dir / "file"), "inside");
    // Put in place at once, as the sound file is: the name holds it while it is written.
    files::NewFile f(folder.get(), "file");
    f.putInPlace();
    EXPECT_TRUE(hidden().empty());
    ASSERT_EQ(f.writeAt(bytes("later"), 0), 5u);  // writing goes on through the descriptor
    EXPECT_TRUE(f.close());
    EXPECT_EQ(text(dir / "file"), "later");
}

}  // namespace
