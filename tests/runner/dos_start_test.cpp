// The DOS services started from the machine settings: their drive table and version, or the
// default table.
#include <fcntl.h>

#include <cstdlib>

#include "platform/runner/runner_testing.h"
#include "tests/dos/dos_fixture.h"

namespace {

using dostest::DosTest;

using DosSettingsStart = DosTest;

TEST_F(DosSettingsStart, TakesTheConfiguredTableAndVersion) {
    tree.file("a/README.TXT", "text");
    platform::Settings s;
    s.drives = std::vector<dos::DriveSetup>{{'A', tree / "a"}, {'D', tree.dir("d")}};
    s.dosMajor = 3;
    s.dosMinor = 30;
    platform::startDos(s);
    EXPECT_EQ(dos::getVersion().major, 3);
    EXPECT_EQ(dos::getVersion().minor, 30);
    EXPECT_EQ(dos::getCurrentDrive(), 0);  // no C: in the table: the first drive
    EXPECT_TRUE(dos::ioctlRemovable(3).carry);
    EXPECT_FALSE(dos::ioctlRemovable(4).carry);
    dos::Handle h = 0;
    EXPECT_EQ(dos::openFile("A:\\README.TXT", 0, h), dos::ok);
}

TEST_F(DosSettingsStart, DefaultsToTheProgramsFolderTwiceAndHome) {
    const char* oldHome = std::getenv("HOME");
    std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", tree.dir("home").c_str(), 1);
    tree.file("home/NOTES.TXT");
    platform::startDos({});
    if (oldHome)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");

    auto program = dostest::fs::read_symlink("/proc/self/exe");
    dos::FindData found;
    EXPECT_EQ(dos::findFirst("C:\\NOTES.TXT", 0, found), dos::ok);
    // The binary's name is a long one: it shows under its alias.
    const files::Fd folder(
        ::open(program.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const auto name = dos::dosNameOf(folder.get(), program.filename().string());
    ASSERT_TRUE(name.has_value());
    std::string expected = "A:\\" + dos::names::displayName(*name);
    EXPECT_EQ(dos::programPath(), expected);
    EXPECT_EQ(dos::ioctlRemovable(2).ax, 0);  // B: the same floppy
    EXPECT_EQ(dos::getVersion().major, 5);
}

}  // namespace
