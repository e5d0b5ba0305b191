// The software centre's screenshot: the copy in the tree is what the build draws, and that is
// the title of a whole show, the storyboard's first picture, at 4:3.
#include <gtest/gtest.h>

#include <cstddef>

#include "png_read.h"

namespace {

using testsupport::readIndexedPng;

TEST(Screenshot, TheTreeKeepsTheOneTheBuildDraws) {
    EXPECT_TRUE(readIndexedPng(LUMENTA_SOURCE_DIR "/desktop/screenshots/title.png") ==
                readIndexedPng(LUMENTA_SCREENSHOT))
        << "run scripts/regenerate-storyboard and look at the picture";
}

TEST(Screenshot, ShowsTheStoryboardsTitleAtFourToThree) {
    const auto shot = readIndexedPng(LUMENTA_SCREENSHOT);
    const auto title = readIndexedPng(LUMENTA_SOURCE_DIR "/tests/golden/storyboard/vga/0001.png");
    ASSERT_EQ(shot.width * 3, shot.height * 4);
    ASSERT_GE(shot.width, title.width);
    int differing = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const int tx = x * title.width / shot.width, ty = y * title.height / shot.height;
            // Near a pixel's edge the nearest pixel may be either neighbour.
            const bool inside = (x * title.width) % shot.width <= shot.width - title.width &&
                                (y * title.height) % shot.height <= shot.height - title.height;
            if (inside && shot.pixels[static_cast<std::size_t>(y) * shot.width + x] !=
                              title.pixels[static_cast<std::size_t>(ty) * title.width + tx])
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
