// The whole show in-process, and the program itself run headless.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "talven/show/show.h"
#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

// Where each sound begins on the timeline: its first tone after a silence.
std::vector<int> soundStarts() {
    std::vector<int> starts;
    const auto tones = speaker::timeline();
    for (std::size_t k = 0; k < tones.size(); ++k)
        if (tones[k].hz != 0 && (k == 0 || tones[k - 1].hz == 0)) starts.push_back(tones[k].hz);
    return starts;
}

// The notice's first panel is on the console.
bool noticeShown() {
    std::string panel;
    for (int y = 0; y < 6; ++y) panel += screenRow(y);
    return panel.find("Vostrel") != std::string::npos && console::whereY() == 24;
}

// The title, twenty-four slides with their twenty-five waits, and the credits.
constexpr int showKeys = 26;

TEST_F(ShellTest, TheWholeShowRunsItsSoundsInOrderAndEndsWithTheNotice) {
    for (int k = 0; k < showKeys; ++k) typeAhead("space");
    EXPECT_EQ(exitCodeOf(talven::runShow), 0);
    EXPECT_EQ(host->keysRead, showKeys);
    EXPECT_TRUE(platform::keyQueue().empty());
    std::vector<int> expected = {14};  // the opening siren
    expected.insert(expected.end(), 23, 1300);  // a chime between the slides
    expected.push_back(1610);  // the closing siren
    EXPECT_EQ(soundStarts(), expected);
    EXPECT_EQ(speaker::timeline().back().hz, 0);
    EXPECT_TRUE(noticeShown());
}

TEST_F(ShellTest, EscapeYesAtTheTitleGoesStraightToTheEnding) {
    typeAhead("esc y space");
    EXPECT_EQ(exitCodeOf(talven::runShow), 0);
    EXPECT_EQ(soundStarts(), std::vector<int>{1610});
    EXPECT_EQ(host->keysRead, 3);
    EXPECT_TRUE(noticeShown());
}

// The program, run headless from a scratch folder; its exit code.
int runTalven(const std::string& keys, const std::filesystem::path& snapshots, const char* adapter = "vga") {
    std::filesystem::create_directories(snapshots);
    const pid_t pid = fork();
    if (pid == 0) {
        ::chdir(snapshots.c_str());
        ::setenv("LUMENTA_HOST", "headless", 1);
        ::setenv("LUMENTA_ADAPTER", adapter, 1);
        ::setenv("LUMENTA_KEYS", keys.c_str(), 1);
        ::setenv("LUMENTA_SNAPSHOTS", snapshots.c_str(), 1);
        ::execl(TALVEN_PROGRAM, "talven", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("talven_show_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ProgramTest, AHeadlessRunFromStartToTheNotice) {
    std::string keys;
    for (int k = 0; k < showKeys; ++k) keys += "+300 space ";
    EXPECT_EQ(runTalven(keys, dir), 0);
    const std::string final = fileText(dir / "final.txt");
    EXPECT_NE(final.find("Vostrel"), std::string::npos);
    EXPECT_NE(final.find("KESTRI"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "0001.png"));  // the title
    EXPECT_TRUE(std::filesystem::exists(dir / "0026.png"));  // the credits
}

TEST_F(ProgramTest, EscapeYesAtTheTitleEndsNormally) {
    EXPECT_EQ(runTalven("esc y space", dir), 0);
    EXPECT_NE(fileText(dir / "final.txt").find("WARRANTY"), std::string::npos);
}

TEST_F(ProgramTest, ARefusedWarningEndsWithExitCodeOne) {
    EXPECT_EQ(runTalven("n", dir, "herc"), 1);
    EXPECT_NE(fileText(dir / "final.txt").find("Aborting program..."), std::string::npos);
}

}  // namespace
