// The whole show in-process, and the program itself run headless.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "platform/graph/graph_testing.h"
#include "swapper.h"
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
    std::vector<int> expected = {14};           // the opening siren
    expected.insert(expected.end(), 23, 1300);  // a chime between the slides
    expected.push_back(1610);                   // the closing siren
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
int runTalven(const std::string& keys, const std::filesystem::path& snapshots,
              const char* adapter = "vga") {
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

// Names planted where the lesson reads and writes: a FIFO swapped in and out of the driver
// file's name or a snapshot's never holds the lesson (each run ends, refused or not, well
// within the watchdog); a link at a snapshot's name is replaced, what it leads to untouched.
TEST_F(ProgramTest, PlantedNamesNeitherHoldTheLessonNorLeadItsWritesAway) {
    struct Case {
        const char* what;
        const char* adapter;
        const char* name;  // in the run's folder
        bool link;         // a link to a file outside, else a FIFO swapped with a regular file
        int runs;
    } cases[] = {
        {"a FIFO swapped with the driver file", "ibm8514", "IBM8514.BGI", false, 30},
        {"a FIFO swapped with a snapshot", "vga", "shots/0001.png", false, 30},
        {"a link at a snapshot's name", "vga", "shots/0001.png", true, 1},
    };
    constexpr auto watchdog = std::chrono::seconds(60);  // a hang, not a slow run
    const auto image = graph::detail::ibm8514DriverImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "shots");
        const auto planted = dir / c.name, outside = dir / "outside.png";
        std::ofstream(planted, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        std::ofstream(outside) << "keep";
        std::optional<testsupport::Swapper> swapper;
        if (c.link) {
            std::filesystem::remove(planted);
            std::filesystem::create_symlink(outside, planted);
        } else {
            ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
            swapper.emplace(planted, dir / "fifo");
        }
        int refused = 0;
        for (int run = 0; run < c.runs; ++run) {
            testsupport::ChildProcess talven(
                {TALVEN_PROGRAM},
                {"LUMENTA_HOST=headless", std::string("LUMENTA_ADAPTER=") + c.adapter,
                 "LUMENTA_KEYS=esc y space", "LUMENTA_SNAPSHOTS=" + (dir / "shots").string()},
                dir);
            const auto ending = talven.wait(watchdog);
            if (!ending || !ending->exited) {
                ADD_FAILURE() << "run " << run << (ending ? " was killed" : " hangs");
                break;
            }
            if (ending->code == 0) continue;
            ++refused;
            // Refused: the driver file is not there, or the snapshot says why it is not written.
            const std::string said = talven.errors() + fileText(dir / "shots" / "final.txt");
            EXPECT_EQ(ending->code, 1) << said;
            EXPECT_TRUE(said.find("The driver file was not found") != std::string::npos ||
                        said.find("(not a regular file)") != std::string::npos)
                << said;
        }
        if (swapper) {
            EXPECT_GT(swapper->swaps(), 0);
        }
        if (c.link) {
            EXPECT_EQ(refused, 0);
            EXPECT_TRUE(fileText(outside) == "keep") << "written through the link";
            struct stat st {};
            ASSERT_EQ(::lstat(planted.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is still there";
        }
        // No hidden file of a snapshot left behind.
        swapper.reset();
        for (const auto& e : std::filesystem::directory_iterator(dir / "shots"))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
}

}  // namespace
