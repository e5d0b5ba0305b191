// The drive calls: current drive, selection, current directories, removable query, free space.
#include <sys/statvfs.h>

#include "dos_fixture.h"
#include "platform/dos/dos_testing.h"

namespace {

using dostest::DosTest;

// The installer's drive count: drives 1, 2, ... until DOS calls one invalid.
int countDrives() {
    int n = 1;
    for (;; ++n) {
        dos::Result r = dos::ioctlRemovable(static_cast<std::uint8_t>(n));
        if (r.carry && r.ax == 0x0F) break;
        if (n > 255) return -1;  // never ends: a fault of the services
    }
    return n - 1;
}

std::int64_t product(const dos::DiskFree& f) {
    return std::int64_t{f.sectorsPerCluster} * f.bytesPerSector * f.freeClusters;
}

TEST_F(DosTest, SelectingADiskNeedsOnlyTheTable) {
    startDrives({{'A', tree / "floppy"}, {'C', tree.dir("c")}, {'H', tree.dir("h")}});
    EXPECT_EQ(dos::getCurrentDrive(), 2);  // C:, the working folder lies outside every drive
    EXPECT_EQ(dos::selectDisk(7), 8);      // H: is the last letter
    EXPECT_EQ(dos::getCurrentDrive(), 7);
    EXPECT_EQ(dos::selectDisk(0), 8);  // A: has no disk in it, and is selected all the same
    EXPECT_EQ(dos::getCurrentDrive(), 0);
    EXPECT_EQ(dos::selectDisk(3), 8);  // D: is not in the table
    EXPECT_EQ(dos::getCurrentDrive(), 0);
    EXPECT_EQ(dos::selectDisk(200), 8);
    EXPECT_EQ(dos::getCurrentDrive(), 0);
    startDrives({{'A', tree.dir("c")}});
    EXPECT_EQ(dos::selectDisk(0), 5);  // never fewer than A: to E:
}

TEST_F(DosTest, EachDriveKeepsItsOwnCurrentDirectory) {
    tree.dir("a/SERIES/DOCS");
    tree.dir("c/Games/New");
    startDrives({{'A', tree / "a"}, {'C', tree / "c"}});
    ASSERT_EQ(dos::selectDisk(0), 5);
    EXPECT_EQ(dos::changeDirectory("series\\docs"), dos::ok);
    EXPECT_EQ(dos::changeDirectory("C:\\GAMES/NEW\\"), dos::ok);
    EXPECT_EQ(dos::getCurrentDrive(), 0);  // changing C:'s directory does not select C:
    std::string path = "junk";
    EXPECT_EQ(dos::getCurrentDirectory(0, path).carry, false);
    EXPECT_EQ(path, "SERIES\\DOCS");
    EXPECT_EQ(dos::getCurrentDirectory(3, path).carry, false);
    EXPECT_EQ(path, "GAMES\\NEW");
    EXPECT_EQ(dos::changeDirectory(".."), dos::ok);
    EXPECT_EQ(dos::getCurrentDirectory(1, path).carry, false);
    EXPECT_EQ(path, "SERIES");
    EXPECT_EQ(dos::changeDirectory("A:"), dos::ok);  // the drive alone names its current directory
    EXPECT_EQ(dos::getCurrentDirectory(1, path).carry, false);
    EXPECT_EQ(path, "SERIES");
    EXPECT_EQ(dos::changeDirectory("\\"), dos::ok);
    EXPECT_EQ(dos::getCurrentDirectory(1, path).carry, false);
    EXPECT_EQ(path, "");
    dos::Result r = dos::getCurrentDirectory(2, path);  // B: is not in the table
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 0x0F);
    r = dos::getCurrentDirectory(27, path);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, 0x0F);
}

TEST_F(DosTest, FloppiesAreRemovableOthersFixed) {
    startDrives({{'A', tree / "no-disk"},
                 {'B', tree / "no-disk"},
                 {'C', tree.dir("c")},
                 {'E', tree.dir("e")}});
    struct Row {
        std::uint8_t drive;
        bool carry;
        std::uint16_t ax;
    };
    const Row rows[] = {{1, false, 0}, {2, false, 0}, {3, false, 1},    {4, true, 0x0F},
                        {5, false, 1}, {0, false, 1}, {26, true, 0x0F}, {27, true, 0x0F}};
    for (const auto& r : rows) {
        dos::Result got = dos::ioctlRemovable(r.drive);
        EXPECT_EQ(got.carry, r.carry) << int(r.drive);
        EXPECT_EQ(got.ax, r.ax) << int(r.drive);
    }
}

TEST_F(DosTest, DriveCountStopsAtTheFirstGapAndNeverPassesZ) {
    startDrives({{'A', tree.dir("x")}, {'B', tree / "x"}, {'C', tree / "x"}, {'E', tree / "x"}});
    EXPECT_EQ(countDrives(), 3);
    std::vector<dos::DriveSetup> all;
    for (char c = 'A'; c <= 'Z'; ++c) all.push_back({c, tree / "x"});
    startDrives(all);
    EXPECT_EQ(countDrives(), 26);
    startDrives({{'C', tree / "x"}});
    EXPECT_EQ(countDrives(), 0);
}

TEST_F(DosTest, FreeSpaceOfARealFolder) {
    startDrives({{'C', tree.root()}});
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(tree.root().c_str(), &fs), 0);
    std::uint64_t hostFree = std::uint64_t{fs.f_bavail} * fs.f_frsize;
    dos::DiskFree f = dos::getDiskFree(3);
    ASSERT_NE(f.sectorsPerCluster, 0xFFFF);
    EXPECT_EQ(f.bytesPerSector, 512);
    std::int64_t reported = product(f);
    std::int64_t cluster = std::int64_t{f.sectorsPerCluster} * f.bytesPerSector;
    // Whole clusters of what the host has free, up to the cap.
    std::uint64_t expected = std::min<std::uint64_t>(hostFree / cluster, 0xFFFF) * cluster;
    EXPECT_NEAR(double(reported), double(expected),
                double(cluster) * 64);                  // other writers meanwhile
    EXPECT_EQ(product(dos::getDiskFree(0)), reported);  // 0 is the current drive
}

TEST_F(DosTest, FreeSpaceOfAHugeDiskIsCappedBelow2GB) {
    startDrives({{'C', tree.root()}});
    dos::state().host.statvfs = [](int, struct statvfs* out) {
        *out = {};
        out->f_frsize = 4096;
        out->f_blocks = 1ull << 32;  // 16 TB
        out->f_bavail = 1ull << 31;
        return 0;
    };
    dos::DiskFree f = dos::getDiskFree(3);
    EXPECT_EQ(f.sectorsPerCluster, 64);
    EXPECT_EQ(f.freeClusters, 0xFFFF);
    EXPECT_EQ(f.totalClusters, 0xFFFF);
    EXPECT_LT(product(f), std::int64_t{1} << 31);
}

TEST_F(DosTest, FreeSpaceOfNoDriveIsFFFF) {
    startDrives({{'A', tree / "no-disk"}, {'C', tree.root()}});
    EXPECT_EQ(dos::getDiskFree(1).sectorsPerCluster, 0xFFFF);   // not ready
    EXPECT_EQ(dos::getDiskFree(2).sectorsPerCluster, 0xFFFF);   // not in the table
    EXPECT_EQ(dos::getDiskFree(27).sectorsPerCluster, 0xFFFF);  // beyond Z:
    dos::state().host.statvfs = [](int, struct statvfs*) { return -1; };
    EXPECT_EQ(dos::getDiskFree(3).sectorsPerCluster, 0xFFFF);  // the host cannot tell
}

TEST(DosFreeSpace, ClusterSizeFollowsTheDisk) {
    struct Row {
        std::uint64_t freeBytes, totalBytes;
        dos::DiskFree expected;
    };
    const Row rows[] = {
        {0, 0, {1, 0, 512, 0}},
        {1000, 65536, {1, 1, 512, 128}},                       // a part sector is not free space
        {360 * 1024, 1440 * 1024, {1, 720, 512, 2880}},        // a 1.44 MB floppy
        {100ull << 20, 200ull << 20, {8, 25600, 512, 51200}},  // 4 KB clusters
        {1ull << 40, 1ull << 41, {64, 0xFFFF, 512, 0xFFFF}},   // capped
        {5ull << 30, 1ull << 30, {64, 0x8000, 512, 0x8000}},   // never more free than in all
    };
    for (const auto& r : rows) {
        dos::DiskFree f = dos::diskFreeOf(r.freeBytes, r.totalBytes);
        EXPECT_EQ(f.sectorsPerCluster, r.expected.sectorsPerCluster) << r.totalBytes;
        EXPECT_EQ(f.freeClusters, r.expected.freeClusters) << r.totalBytes;
        EXPECT_EQ(f.bytesPerSector, r.expected.bytesPerSector) << r.totalBytes;
        EXPECT_EQ(f.totalClusters, r.expected.totalClusters) << r.totalBytes;
        EXPECT_LE(product(f), std::int64_t{0x7FFFFFFF});
    }
}

}  // namespace
