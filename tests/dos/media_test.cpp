// Real small and read-only filesystems, mounted in a mount namespace of the test's own so
// that nothing outlives the test process. Skipped where the host does not allow mounting.
#include <sched.h>
#include <sys/mount.h>

#include <vector>

#include "dos_fixture.h"

namespace {

using dostest::DosTest;
using dostest::slurp;

class DosMedia : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        disk_ = tree.dir("disk");
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            GTEST_SKIP() << "no mounting here";
        mounted_ = true;
        startDrives({{'A', disk_}, {'C', tree.dir("c")}});
    }
    void TearDown() override {
        DosTest::TearDown();
        if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
    }
    bool remountReadOnly() {
        return ::mount(nullptr, disk_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

    dostest::fs::path disk_;
    bool mounted_ = false;
};

TEST_F(DosMedia, AFullDiskShortensTheWriteAndTheFileGoesAtItsClose) {
    dos::Handle h = 0;
    ASSERT_EQ(dos::createFile("A:\\BIG.DAT", 0, h), dos::ok);
    std::vector<std::uint8_t> block(2048, 0x5A);
    std::size_t total = 0, w = 0;
    for (int i = 0; i < 64; ++i) {  // 128 KB onto 64 KB
        ASSERT_EQ(dos::writeFile(h, block, w), dos::ok);
        total += w;
        if (w < block.size()) break;
    }
    EXPECT_LT(total, 64u * 1024 + 1);
    EXPECT_GT(total, 0u);
    ASSERT_EQ(dos::writeFile(h, block, w), dos::ok);
    EXPECT_EQ(w, 0u);  // no room left: nothing, and still no error code
    dos::DiskFree f = dos::getDiskFree(1);
    EXPECT_EQ(f.totalClusters, 128);  // 64 KB in 512-byte clusters
    EXPECT_LT(f.freeClusters, 8);
    // A file cut short does not take its name, and the disk gets its space back.
    ASSERT_EQ(dos::closeFile(h), dos::ok);
    EXPECT_FALSE(dostest::fs::exists(disk_ / "BIG.DAT"));
    EXPECT_GT(dos::getDiskFree(1).freeClusters, 120);
}

TEST_F(DosMedia, AReadOnlyFilesystemIsAWriteProtectedDisk) {
    tree.file("disk/talven.exe", "the lesson");
    tree.file("disk/terms.doc", "terms", dostest::fs::perms(0444));  // as an image shows its files
    tree.dir("disk/docs");
    ASSERT_TRUE(remountReadOnly());

    dos::Handle h = 0;
    ASSERT_EQ(dos::openFile("A:\\TALVEN.EXE", 2, h), dos::ok);
    std::array<std::uint8_t, 64> buffer{};
    std::size_t n = 0;
    ASSERT_EQ(dos::readFile(h, buffer, n), dos::ok);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(n)), "the lesson");
    EXPECT_EQ(dos::writeFile(h, buffer, n), dos::writeProtected);
    EXPECT_EQ(dos::closeFile(h), dos::ok);

    EXPECT_EQ(dos::openFile("A:\\TERMS.DOC", 2, h),
              dos::ok);  // the disk is protected, not the file
    EXPECT_EQ(dos::openFile("A:\\TERMS.DOC", 1, h), dos::ok);
    EXPECT_EQ(dos::createFile("A:\\NEW.DOC", 0, h), dos::writeProtected);
    EXPECT_EQ(dos::createFile("A:\\TALVEN.EXE", 0, h), dos::writeProtected);
    EXPECT_EQ(dos::makeDirectory("A:\\LUMENTA"), dos::writeProtected);
    EXPECT_EQ(slurp(disk_ / "talven.exe"), "the lesson");

    dos::FindData found;
    EXPECT_EQ(dos::findFirst("A:\\DOCS", 0x3F, found), dos::ok);
    EXPECT_EQ(dos::changeDirectory("A:\\DOCS"), dos::ok);
    EXPECT_NE(dos::getDiskFree(1).sectorsPerCluster, 0xFFFF);
}

}  // namespace
