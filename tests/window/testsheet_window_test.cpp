// The kit's test sheet as `testsheet --window` shows it to a person: the golden sheet in the
// window at 4:3, in the 16-colour palette, until a key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "child_process.h"
#include "png_read.h"
#include "window_picture.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testsupport;

// Generous: under the sanitizers, on two busy cores, the program starts and draws slowly.
constexpr auto limit = 30s;

TEST(TestSheetWindow, ShowsTheGoldenSheetUntilAKey) {
    const IndexedImage golden = readIndexedPng(LUMENTA_GOLDEN_DIR "/testsheet.png");
    const Xvfb xvfb;
    ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
    XServer x;
    ASSERT_TRUE(x.connected());
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("testsheet-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChildProcess sheet = startInWindow({TESTSHEET_BINARY, "--window"}, dir);
    const unsigned long window = x.waitForWindow("testsheet", limit);
    ASSERT_NE(window, 0u) << "no window; stderr: " << sheet.errors();
    // Keys typed before the window has the focus would go nowhere.
    ASSERT_TRUE(x.waitForFocus(window, limit)) << "the window never had the focus";

    // As it opens, then in a window much wider than 4:3, where the sheet keeps its shape.
    // (The root window is 1024x768: a look that reaches past it gets no pixels.)
    for (const char* size : {"", "900 400"}) {
        SCOPED_TRACE(*size ? size : "as opened");
        if (*size) {
            ASSERT_TRUE(xdotool("windowsize " + std::to_string(window) + " " + size));
        }
        WindowPicture::Comparison last;
        Screenshot lastLook;
        const bool shown = watchWindow(
            x, window, sheet, limit,
            [&](const WindowPicture& p) {
                last = p.compare(golden);
                return last.mismatches == 0 && last.lit > 0;
            },
            lastLook);
        if (!shown) writePpm(lastLook, dir / "window.ppm");
        EXPECT_TRUE(shown) << last.mismatches << " pixels of the " << lastLook.width << "x"
                           << lastLook.height
                           << " window differ from the golden sheet:" << last.firstFew << "; "
                           << last.lit << " lit pixels match; the last look is "
                           << dir / "window.ppm";
    }

    typeInto(window, "x");
    const auto ending = sheet.wait(limit);
    ASSERT_TRUE(ending) << "still running after a key";
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->code, 0) << sheet.errors();
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
