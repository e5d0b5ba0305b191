// The lesson as a user meets it from a shell: the built program in a real window on a private
// X server, started from a terminal, keys typed into that window, the notice left on the
// terminal's output (here a file) at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "png_read.h"
#include "window_picture.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// The storyboard of a whole headless show: the one kept under tests/golden when it is there,
// else one made now from the same program.
fs::path storyboard() {
    fs::path golden = LUMENTA_SOURCE_DIR "/tests/golden/storyboard/vga";
    if (fs::exists(golden / "0001.png") && fs::exists(golden / "final.txt")) return golden;
    fs::path made =
        fs::path(::testing::TempDir()) / ("talven-e2e-storyboard-" + std::to_string(::getpid()));
    const std::string command = std::string(LUMENTA_SOURCE_DIR "/scripts/storyboard ") +
                                TALVEN_BINARY " vga " + made.string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return made;
}

// The notice as plain output shows it: the text rows of the final text snapshot, without
// their trailing blanks, up to the last row with something on it.
std::string noticeText(const fs::path& finalSnapshot) {
    std::ifstream in(finalSnapshot);
    std::string line, text, blankRun;
    std::getline(in, line);  // mode, cursor, window, attribute
    for (int row = 0; row < 25 && std::getline(in, line); ++row) {
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.empty()) {
            blankRun += '\n';
            continue;
        }
        text += blankRun + line + '\n';
        blankRun.clear();
    }
    return text;
}

// The snapshot files of a folder: name and content.
std::map<std::string, std::string> snapshotFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

class TalvenWindow : public ::testing::Test {
protected:
    static inline std::unique_ptr<Xvfb> xvfb;
    fs::path dir;
    std::optional<XServer> x;
    std::optional<ChildProcess> show;
    unsigned long window = 0;
    Screenshot lastLook;

    static void SetUpTestSuite() { xvfb = std::make_unique<Xvfb>(); }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override {
        ASSERT_TRUE(xvfb->running()) << "Xvfb did not start";
        ::setenv("DISPLAY", xvfb->display().c_str(), 1);
        // Both builds' tests may run at once: the folder is this process's own.
        dir = fs::path(::testing::TempDir()) /
              ("talven-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        x.emplace();
        ASSERT_TRUE(x->connected());
        show.emplace(startInWindow({TALVEN_BINARY}, dir,
                                   {"LUMENTA_SNAPSHOTS=" + (dir / "snapshots").string()},
                                   Input::terminal));
        window = x->waitForWindow("Talven", startLimit);
        ASSERT_NE(window, 0u) << "no window; stderr: " << show->errors();
        // The program takes the focus itself; keys typed before it has it would go nowhere.
        ASSERT_TRUE(x->waitForFocus(window, startLimit)) << "the window never had the focus";
    }

    void TearDown() override {
        show.reset();
        if (HasFailure())
            std::printf("the program's output and the last look at the window are in %s\n",
                        dir.c_str());
        else
            fs::remove_all(dir);
    }

    // Looks at the window until `shows` holds for what it shows, the program has ended, or
    // the limit has passed. The last look is kept for the failure.
    bool waitForScreen(const std::function<bool(const WindowPicture&)>& shows, std::string& seen) {
        if (watchWindow(*x, window, *show, screenLimit, shows, lastLook)) return true;
        seen = "window " + std::to_string(lastLook.width) + "x" + std::to_string(lastLook.height);
        writePpm(lastLook, dir / "window.ppm");
        return false;
    }

    // A key that should have done something shows on the screen or in the ending.
    void type(const std::string& keys) { typeInto(window, keys); }

    // The title, the kit's colour numbers shown in the palette at the window's scale.
    void expectTitleLikeTheStoryboard(const fs::path& board) {
        const auto title = testsupport::readIndexedPng(board / "0001.png");
        ASSERT_EQ(title.width, 640);
        ASSERT_EQ(title.height, 200);
        WindowPicture::Comparison last;
        std::string seen;
        const bool shown = waitForScreen(
            [&](const WindowPicture& p) {
                last = p.compare(title);
                return last.mismatches == 0 && last.lit > 0;
            },
            seen);
        EXPECT_TRUE(shown) << board / "0001.png"
                           << " against the " << seen << ": " << last.mismatches
                           << " pixels differ:" << last.firstFew << "; " << last.lit
                           << " lit pixels match";
    }
};

TEST_F(TalvenWindow, ShowsTheTitleAndEndsEarlyWithTheNoticeOnTheTerminal) {
    const fs::path board = storyboard();
    expectTitleLikeTheStoryboard(board);

    // Esc at the title: the dialog over the title words, in light grey.
    type("Escape");
    std::string seen;
    EXPECT_TRUE(waitForScreen(
        [](const WindowPicture& p) {
            return p.share({146, 66, 493, 135}, palette[7]) > 0.7;
        },
        seen))
        << "no early-exit dialog; " << seen;

    // Y: the closing sweep, then the credits: the blue animation box on light grey.
    type("y");
    EXPECT_TRUE(waitForScreen(
        [](const WindowPicture& p) {
            return p.share({62, 32, 578, 168}, palette[1]) > 0.9 &&
                   p.share({0, 30, 55, 170}, palette[7]) > 0.9 &&
                   p.share({585, 30, 639, 170}, palette[7]) > 0.9;
        },
        seen))
        << "no credits; " << seen;

    type("x");
    const auto ending = show->wait(screenLimit);
    ASSERT_TRUE(ending) << "still running after the credits' key";
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 0) << show->errors();
    EXPECT_EQ(show->output(), noticeText(board / "final.txt"));

    // The snapshots of this desktop run are those of a headless run with the same keys.
    fs::create_directories(dir / "headless-output");
    ChildProcess headless({TALVEN_BINARY},
                          {"LUMENTA_HOST=headless", "LUMENTA_KEYS=esc y x",
                           "LUMENTA_SNAPSHOTS=" + (dir / "headless").string(), "LUMENTA_ADAPTER",
                           "LUMENTA_SOUND_FILE", "LUMENTA_TEXT_MODE"},
                          dir / "headless-output");
    const auto headlessEnding = headless.wait(screenLimit);
    ASSERT_TRUE(headlessEnding && headlessEnding->exited) << headless.errors();
    const auto desktop = snapshotFiles(dir / "snapshots"),
               expected = snapshotFiles(dir / "headless");
    std::vector<std::string> names, expectedNames;
    for (const auto& [name, content] : desktop) names.push_back(name);
    for (const auto& [name, content] : expected) expectedNames.push_back(name);
    ASSERT_EQ(names, expectedNames);
    // The third key stops the credits' animation wherever it has come to; the rest stand still.
    for (const char* name : {"0001.png", "0002.png", "final.txt"})
        EXPECT_TRUE(desktop.at(name) == expected.at(name))
            << name << " differs from the headless run's";
}

TEST_F(TalvenWindow, ClosingTheWindowDuringTheOpeningSweepEndsTheShowWithCodeZero) {
    std::string seen;
    ASSERT_TRUE(waitForScreen(
        [](const WindowPicture& p) {
            return p.share({100, 30, 400, 140}, palette[11]) > 0.01;
        },
        seen))
        << "no title; " << seen;
    type("x");
    // The stand is drawn just before the sweep, which then holds the program for seconds.
    ASSERT_TRUE(waitForScreen(
        [](const WindowPicture& p) {
            return p.share({285, 170, 355, 188}, palette[8]) > 0.9;
        },
        seen))
        << "no stand; " << seen;
    ASSERT_TRUE(x->askToClose(window));

    // Not closed, the show would wait at its first slide for good.
    const auto ending = show->wait(screenLimit);
    ASSERT_TRUE(ending) << "still running after its window was closed";
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 0) << show->errors();
    EXPECT_EQ(show->output().find("WARRANTY"), std::string::npos) << "no notice after a close";
}

// A display that goes away (the X server ends) ends the program, with a word on standard error,
// instead of leaving it to wait for ever on the dead connection.
TEST(TalvenDisplayLost, EndsTheProgramWithCodeOne) {
    auto own = std::make_unique<Xvfb>();
    ASSERT_TRUE(own->running()) << "Xvfb did not start";
    ::setenv("DISPLAY", own->display().c_str(), 1);
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("talven-e2e-lost-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChildProcess show = startInWindow({TALVEN_BINARY}, dir);
    {
        XServer x;
        ASSERT_TRUE(x.connected());
        ASSERT_NE(x.waitForWindow("Talven", startLimit), 0u) << show.errors();
    }
    own.reset();
    const auto ending = show.wait(screenLimit);
    ASSERT_TRUE(ending) << "still running after its display went away";
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 1);
    EXPECT_NE(show.errors().find("display was lost"), std::string::npos) << show.errors();
    fs::remove_all(dir);
}

// No display at all (no X, no Wayland, no session folder): only our own words, and they say
// what to do: on the terminal it was started from, or, started with none (a desktop's menu
// on a machine without a display), on standard error, which the desktop's journal keeps.
TEST(TalvenNoDisplay, SaysWhatToDoAndNothingElse) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("talven-e2e-nodisplay-" + std::to_string(::getpid()));
    const std::string message =
        "Graphics Initialization Error:  No graphics display was found: run it in a graphical "
        "session, or with LUMENTA_HOST=headless and a key script in LUMENTA_KEYS\n";
    for (const Input input : {Input::terminal, Input::devNull}) {
        SCOPED_TRACE(input == Input::terminal ? "from a terminal" : "with no terminal");
        fs::remove_all(dir);
        fs::create_directories(dir);
        ChildProcess show(
            {TALVEN_BINARY},
            {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER", "LUMENTA_HOST"},
            dir, input);
        const auto ending = show.wait(screenLimit);
        ASSERT_TRUE(ending);
        EXPECT_TRUE(ending->exited);
        EXPECT_EQ(ending->code, 1);
        EXPECT_EQ(show.errors(), input == Input::terminal ? "" : message);
        EXPECT_EQ(show.output(), input == Input::terminal ? message : "");
    }
    fs::remove_all(dir);
}

}  // namespace
