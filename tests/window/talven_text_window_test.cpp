// The lesson started as a desktop's menu starts it: no terminal on its standard streams, so
// its text screens (the closing notice, the display warning, a failure) appear in its window
// and stay there until a key or the window's close. What the window shows is compared with
// the page a headless run of the same keys ends on, drawn in the same font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/host/window/window_testing.h"
#include "temp_folder.h"
#include "tmux.h"
#include "window_picture.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testsupport;

// The page of a text snapshot: its first line "mode M cursor X Y ...", the rows of characters
// in UTF-8, then the rows of attributes in hexadecimal.
platform::TextScreen pageOf(const fs::path& snapshot) {
    platform::TextScreen page;
    std::ifstream in(snapshot);
    std::string line, word;
    std::getline(in, line);
    std::istringstream head(line);
    head >> word >> page.mode >> word >> page.cursorX >> page.cursorY;
    --page.cursorX, --page.cursorY;
    for (int y = 0; y < page.rows && std::getline(in, line); ++y) {
        const auto chars = platform::window::typedCharacters(line);
        for (int x = 0; x < page.columns && x < int(chars.size()); ++x)
            page.charAt(x, y) = chars[std::size_t(x)];
    }
    for (int y = 0; y < page.rows && std::getline(in, line); ++y)
        for (int x = 0; x < page.columns && 2 * x + 1 < int(line.size()); ++x)
            page.attrAt(x, y) =
                std::uint8_t(std::stoi(line.substr(std::size_t(2 * x), 2), nullptr, 16));
    return page;
}

// The page as the window draws it, in colour numbers.
IndexedImage pictureOf(const platform::TextScreen& page) {
    platform::window::TextPicture picture(page);
    const platform::Surface& s = picture.draw();
    return {s.width, s.height, {s.pixels.begin(), s.pixels.end()}};
}

class TalvenWithoutATerminal : public ::testing::Test {
protected:
    static inline std::unique_ptr<Xvfb> xvfb;
    std::optional<TempFolder> dir;
    std::optional<XServer> x;
    std::optional<ChildProcess> show;
    unsigned long window = 0;

    static void SetUpTestSuite() { xvfb = std::make_unique<Xvfb>(); }
    static void TearDownTestSuite() { xvfb.reset(); }

    void SetUp() override {
        ASSERT_TRUE(xvfb->running()) << "Xvfb did not start";
        ::setenv("DISPLAY", xvfb->display().c_str(), 1);
        dir.emplace("talven-text-window");
        x.emplace();
        ASSERT_TRUE(x->connected());
    }

    // Starts the lesson with its standard input from /dev/null and its output to files.
    void start(const std::vector<std::string>& env = {}) {
        show.emplace(startInWindow({TALVEN_BINARY}, dir->path(), env));
        window = x->waitForWindow("Talven", startLimit);
        ASSERT_NE(window, 0u) << "no window; stderr: " << show->errors();
        ASSERT_TRUE(x->waitForFocus(window, startLimit)) << "the window never had the focus";
    }

    // The page a headless run with `keys` ends on, in the settings `env`.
    IndexedImage headlessEnding(const std::string& keys, const std::vector<std::string>& env = {}) {
        const fs::path out = dir->path() / "headless";
        fs::create_directories(out);
        std::vector<std::string> all = {"LUMENTA_HOST=headless",
                                        "LUMENTA_KEYS=" + keys,
                                        "LUMENTA_SNAPSHOTS=" + (out / "snapshots").string(),
                                        "LUMENTA_ADAPTER",
                                        "LUMENTA_SOUND_FILE",
                                        "LUMENTA_TEXT_MODE"};
        all.insert(all.end(), env.begin(), env.end());
        ChildProcess headless({TALVEN_BINARY}, all, out);
        const auto ending = headless.wait(screenLimit);
        EXPECT_TRUE(ending && ending->exited) << headless.errors();
        return pictureOf(pageOf(out / "snapshots" / "final.txt"));
    }

    bool waitForScreen(const std::function<bool(const WindowPicture&)>& shows) {
        Screenshot last;
        if (watchWindow(*x, window, *show, screenLimit, shows, last)) return true;
        writePpm(last, dir->path() / "window.ppm");
        return false;
    }

    // Waits until the window shows `page` exactly, scaled to 4:3.
    void expectShown(const IndexedImage& page) {
        WindowPicture::Comparison last;
        EXPECT_TRUE(waitForScreen([&](const WindowPicture& p) {
            last = p.compare(page);
            return last.mismatches == 0 && last.lit > 0;
        })) << last.mismatches
            << " pixels differ:" << last.firstFew << "; stderr: " << show->errors();
    }

    // The program still waits: nothing has ended it yet.
    void expectWaiting() { EXPECT_FALSE(show->wait(0ms)) << "ended without a key"; }

    void expectEnding(int code) {
        const auto ending = show->wait(screenLimit);
        ASSERT_TRUE(ending) << "still running";
        EXPECT_TRUE(ending->exited);
        EXPECT_EQ(ending->code, code) << show->errors();
        EXPECT_EQ(show->output(), "");  // nothing went to an output that nobody reads
    }

    void noticeStaysUntil(const std::function<void()>& end);

    // Esc at the title, Y to leave, a key at the credits: the show ends on its notice.
    void leaveEarly() {
        ASSERT_TRUE(waitForScreen([](const WindowPicture& p) {
            return p.share({100, 30, 400, 140}, palette[11]) > 0.01;
        }));
        typeInto(window, "Escape");
        ASSERT_TRUE(waitForScreen([](const WindowPicture& p) {
            return p.share({146, 66, 493, 135}, palette[7]) > 0.7;
        }));
        typeInto(window, "y");
        ASSERT_TRUE(waitForScreen([](const WindowPicture& p) {
            return p.share({62, 32, 578, 168}, palette[1]) > 0.9 &&
                   p.share({0, 30, 55, 170}, palette[7]) > 0.9;
        }));
        typeInto(window, "x");
    }
};

// The show is left early, and its notice stays until `end` (a key, or the window's close):
// one show a test, so that the two run side by side.
void TalvenWithoutATerminal::noticeStaysUntil(const std::function<void()>& end) {
    const IndexedImage notice = headlessEnding("esc y x");
    start();
    leaveEarly();
    expectShown(notice);
    expectWaiting();
    end();
    expectEnding(0);
}

TEST_F(TalvenWithoutATerminal, TheNoticeStaysInTheWindowUntilAKey) {
    noticeStaysUntil([&] { typeInto(window, "space"); });
}

TEST_F(TalvenWithoutATerminal, TheNoticeStaysInTheWindowUntilTheWindowsClose) {
    noticeStaysUntil([&] { ASSERT_TRUE(x->askToClose(window)); });
}

TEST_F(TalvenWithoutATerminal, TheDisplayWarningIsAnsweredInTheWindow) {
    const IndexedImage warning = headlessEnding("", {"LUMENTA_ADAPTER=herc"});
    const IndexedImage aborted = headlessEnding("n", {"LUMENTA_ADAPTER=herc"});
    start({"LUMENTA_ADAPTER=herc"});
    expectShown(warning);
    typeInto(window, "n");
    expectShown(aborted);
    expectWaiting();
    typeInto(window, "Return");
    expectEnding(1);
}

// The 8514's driver is not linked: it is looked for in the current folder, here empty.
TEST_F(TalvenWithoutATerminal, AMissingDriverFilesMessageStaysInTheWindow) {
    const IndexedImage failure = headlessEnding("", {"LUMENTA_ADAPTER=ibm8514"});
    start({"LUMENTA_ADAPTER=ibm8514"});
    expectShown(failure);
    expectWaiting();
    ASSERT_TRUE(x->askToClose(window));
    expectEnding(1);
}

// The desktop pairs the window with the menu entry by its class, and shows its icon.
TEST_F(TalvenWithoutATerminal, TheWindowCarriesTheDesktopEntrysClassAndItsIcon) {
    start();
    const std::string id = std::to_string(window);
    EXPECT_EQ(commandOutput("xprop -id " + id + " WM_CLASS"),
              "WM_CLASS(STRING) = \"org.lumenta.Talven\", \"org.lumenta.Talven\"\n");
    std::string sizes;
    std::istringstream icon(commandOutput("xprop -id " + id + " _NET_WM_ICON"));
    for (std::string line; std::getline(icon, line);)
        if (const auto at = line.find("Icon ("); at != std::string::npos)
            sizes += line.substr(at, line.find(')', at) - at + 1) + " ";
    EXPECT_EQ(sizes, "Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) ");
    ASSERT_TRUE(x->askToClose(window));
    EXPECT_TRUE(show->wait(screenLimit));
}

// No sound device: one line says so, once, and the show goes on silently (a key at the title
// starts the next slide's sound, which would open the device).
TEST_F(TalvenWithoutATerminal, WithoutASoundDeviceItSaysSoOnceAndGoesOn) {
    start({"SDL_AUDIODRIVER=none-such"});
    typeInto(window, "space");
    const std::string line =
        "talven: no sound device (Audio target 'none-such' not available): going on without "
        "sound\n";
    const auto end = std::chrono::steady_clock::now() + screenLimit;
    while (show->errors().empty() && std::chrono::steady_clock::now() < end && !show->wait(0ms))
        std::this_thread::sleep_for(20ms);
    typeInto(window, "space");
    expectWaiting();
    ASSERT_TRUE(x->askToClose(window));
    expectEnding(0);
    EXPECT_EQ(show->errors(), line);
}

// A bad setting ends the lesson before any window: started from a menu, its line is shown in
// a box too (titled as the window would be), which holds the lesson until it is dismissed; the
// exit code stays 2.
TEST_F(TalvenWithoutATerminal, ABadSettingIsShownInAMessageBox) {
    const std::string line =
        "LUMENTA_ADAPTER: bad value \"bogus\"; it takes cga, mcga, ega, ega64, egamono, ibm8514, "
        "herc, att400, vga, pc3270 or none";
    show.emplace(startInWindow({TALVEN_BINARY}, dir->path(), {"LUMENTA_ADAPTER=bogus"}));
    const unsigned long box = x->waitForWindow("Talven", startLimit);
    ASSERT_NE(box, 0u) << "no box; stderr: " << show->errors();
    EXPECT_EQ(show->errors(), line + "\n");
    // The line's letters lie across the box (once it is drawn): the columns that hold
    // anything brighter than the box's grey span about as many pixels as a fixed font takes.
    int first = 0, last = -1;
    const auto end = std::chrono::steady_clock::now() + screenLimit;
    while (last - first <= 5 * int(line.size()) && std::chrono::steady_clock::now() < end) {
        const auto area = x->area(box);
        const auto shot = area ? x->grab(*area) : std::nullopt;
        if (!shot) break;
        first = shot->width, last = -1;
        for (int y = 0; y < shot->height / 2; ++y)
            for (int px = 0; px < shot->width; ++px)
                if ((shot->at(px, y) >> 8 & 0xFF) > 0xA0)
                    first = std::min(first, px), last = std::max(last, px);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_GT(last - first, 5 * int(line.size())) << "the letters span " << first << " to " << last;
    expectWaiting();
    typeInto(box, "Return");
    expectEnding(2);
}

// With neither a window (no display) nor a terminal, nobody can answer the display warning:
// it goes to standard error, and the lesson ends with 1, not as if a key script had run out.
TEST(TalvenWithNeitherWindowNorTerminal, EndsAtTheDisplayWarningWithOne) {
    const TempFolder dir("talven-nowhere");
    ChildProcess show({TALVEN_BINARY},
                      {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER",
                       "LUMENTA_HOST", "LUMENTA_ADAPTER=herc"},
                      dir.path());
    const auto ending = show.wait(screenLimit);
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 1);
    EXPECT_NE(show.errors().find("Continue (Y/N):"), std::string::npos) << show.errors();
    EXPECT_EQ(show.errors().find("standard input ended"), std::string::npos) << show.errors();
}

}  // namespace
