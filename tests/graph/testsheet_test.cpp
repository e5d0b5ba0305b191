// The test sheet drawn now against the golden image people reviewed, pixel for pixel.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "kit_fixture.h"
#include "platform/graph/graph.h"
#include "platform/png/png_writer.h"
#include "png_read.h"
#include "test_machine.h"
#include "tools/testsheet/sheet.h"

namespace {

// Resets the kit, starts the machine on a recording host, opens and draws the test sheet, then
// compares the screen surface with the stored PNG, index by index. The sizes are asserted first
// because the loop uses one offset for both images.
TEST(TestSheet, MatchesTheGoldenImage) {
    graph::resetKit();
    testsupport::startMachine(std::make_unique<kittest::RecordingHost>());
    ASSERT_TRUE(testsheet::open());
    testsheet::draw();
    const platform::Surface* s = graph::screenSurface();
    ASSERT_NE(s, nullptr);

    auto golden = testsupport::readIndexedPng(LUMENTA_GOLDEN_DIR "/testsheet.png");
    ASSERT_EQ(golden.width, s->width);
    ASSERT_EQ(golden.height, s->height);
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            auto i = std::size_t(y) * std::size_t(s->width) + std::size_t(x);
            if (golden.pixels[i] == s->pixels[i]) continue;
            // The old count is tested, so only the first mismatch in row order stores its
            // coordinates.
            if (differing++ == 0) firstX = x, firstY = y;
        }
    // The drawn sheet is saved under a name with the process id, so that parallel runs do not
    // overwrite each other.
    if (differing) {
        auto actual = std::filesystem::temp_directory_path() /
                      ("testsheet-" + std::to_string(::getpid()) + ".png");
        platform::writeIndexedPng(actual, *s);
        ADD_FAILURE() << differing << " pixels differ, the first at (" << firstX << "," << firstY
                      << "); the sheet as drawn now is " << actual;
    }
    graph::resetKit();
    testsupport::stopMachine();
}

}  // namespace
