// A whole show, headless, one key per wait: the snapshots of every wait against the
// storyboard kept under tests/golden/storyboard/, pixel for pixel.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "png_read.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a failure message can quote one whether
// or not the script wrote it.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Storyboard : public ::testing::TestWithParam<const char*> {};

TEST_P(Storyboard, EveryWaitMatchesTheStoryboard) {
    const std::string adapter = GetParam();
    // A folder of this run's own: runs of the suite side by side never share one.
    const testsupport::TempFolder temp{"lumenta-storyboard-" + adapter};
    const fs::path out = temp.path() / "snapshots";
    const std::string cmd = std::string(LUMENTA_SOURCE_DIR "/scripts/storyboard ") + TALVEN_BINARY +
                            " " + adapter + " " + out.string();
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << slurp(out / "stderr.txt");

    const fs::path golden = fs::path(LUMENTA_SOURCE_DIR "/tests/golden/storyboard") / adapter;
    int keys = 0;
    while (fs::exists(out / (std::to_string(10000 + keys + 1).substr(1) + ".png"))) ++keys;
    EXPECT_EQ(keys, 26) << "the title, 24 slide waits and the credits";
    EXPECT_FALSE(fs::exists(out / "0027.png") || fs::exists(out / "0027.txt"));

    for (int i = 1; i <= keys; ++i) {
        const std::string name = std::to_string(10000 + i).substr(1) + ".png";
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(golden / name)) << "run scripts/regenerate-storyboard";
        EXPECT_TRUE(testsupport::readIndexedPng(out / name) ==
                    testsupport::readIndexedPng(golden / name));
    }
    EXPECT_EQ(slurp(out / "final.txt"), slurp(golden / "final.txt")) << "the notice screen";
}

INSTANTIATE_TEST_SUITE_P(Adapters, Storyboard, ::testing::Values("vga", "cga"));

}  // namespace
