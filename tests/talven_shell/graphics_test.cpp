// Graphics start-up: registration of the linked images, the mode of every adapter, the
// display warning and its answers, and the failures with their exit codes.

#include <vector>

#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

struct AdapterCase {
    const char* adapter;  // LUMENTA_ADAPTER
    int driver, mode;     // what the show runs in
    int width, height;
    const char* warning;  // the display named by the warning, or nullptr
};

const AdapterCase adapterCases[] = {
    {"cga", 1, 4, 640, 200, nullptr},
    {"mcga", 2, 4, 640, 200, nullptr},
    {"ega", 3, 0, 640, 200, nullptr},
    {"ega64", 4, 0, 640, 200, nullptr},
    {"egamono", 5, 3, 640, 350, "EGA Monochrome "},
    {"herc", 7, 0, 720, 348, "Hercules Monochrome "},
    {"att400", 8, 4, 640, 200, nullptr},
    {"vga", 9, 0, 640, 200, nullptr},
    {"pc3270", 10, 0, 720, 350, "PC 3270 "},
    {"none", 1, 4, 640, 200, nullptr},  // no adapter found: tried as CGA
};

const char* adapterValue = nullptr;
const char* lookupAdapter(const char* name) {
    return std::string_view(name) == "LUMENTA_ADAPTER" ? adapterValue : nullptr;
}

class StartGraphicsTest : public ShellTest {
protected:
    // A fresh machine whose detection finds the adapter named as LUMENTA_ADAPTER names it.
    void machineWith(const char* adapter) {
        adapterValue = adapter;
        freshMachine(platform::readSettings(lookupAdapter).adapter);
        talven::registerGraphics();
    }
};

TEST_F(StartGraphicsTest, EveryAdapterGetsItsModeAndOnlyTheUnusualDisplaysWarn) {
    for (const auto& c : adapterCases) {
        SCOPED_TRACE(c.adapter);
        machineWith(c.adapter);
        if (c.warning) typeAhead("y");
        ASSERT_EQ(exitCodeOf(talven::startGraphics), -1);
        EXPECT_EQ(talven::graphDriver, c.driver);
        EXPECT_EQ(talven::graphMode, c.mode);
        EXPECT_EQ(graph::getMaxX() + 1, c.width);
        EXPECT_EQ(graph::getMaxY() + 1, c.height);
        if (c.warning) {
            EXPECT_EQ(screenRow(0), std::string("Detected ") + c.warning + "graphics display.");
            EXPECT_EQ(screenRow(1), "Program display may appear distorted.  Continue (Y/N):  y");
            EXPECT_EQ(console::whereY(), 3);  // the line was ended
        } else {
            EXPECT_EQ(screenRow(0), "");
            EXPECT_EQ(host->keysRead, 0);
        }
    }
}

TEST_F(StartGraphicsTest, TheWarningAcceptsOnlyY) {
    struct Answer {
        const char* keys;
        int exitCode;        // -1: start-up goes on
        const char* echoed;  // the end of the question's line
    };
    const Answer answers[] = {
        {"y", -1, "y"}, {"Y", -1, "Y"}, {"n", 1, ""}, {"N", 1, ""},
        {"esc", 1, ""}, {"enter", 1, ""}, {"up", 1, ""}, {"f1", 1, ""},
    };
    const std::string question = "Program display may appear distorted.  Continue (Y/N):";
    for (const auto& a : answers) {
        SCOPED_TRACE(a.keys);
        machineWith("herc");
        typeAhead(a.keys);
        EXPECT_EQ(exitCodeOf(talven::startGraphics), a.exitCode);
        const std::string echo = *a.echoed ? std::string("  ") + a.echoed : "";
        EXPECT_EQ(screenRow(1), question + echo);
        EXPECT_EQ(screenRow(2), a.exitCode == 1 ? "Aborting program..." : "");
        EXPECT_TRUE(platform::keyQueue().empty());  // an arrow's second code is gone too
        if (a.exitCode == -1) {
            EXPECT_EQ(graph::getMaxX(), 719);
        }
    }
}

TEST_F(StartGraphicsTest, The8514WithoutItsDriverFileFailsToInitialise) {
    machineWith("ibm8514");  // the tests run where no IBM8514.BGI lies
    EXPECT_EQ(exitCodeOf(talven::startGraphics), 1);
    const std::string prefix = "Graphics Initialization Error:  ";
    const std::string row = screenRow(0);
    ASSERT_EQ(row.substr(0, prefix.size()), prefix);
    EXPECT_EQ(row.substr(prefix.size()), graph::graphErrorMsg(graph::grFileNotFound));
    EXPECT_EQ(host->keysRead, 0);
}

// A driver image damaged in its data, as a bad copy in the program would be.
std::vector<std::uint8_t> damagedImage;
std::span<const std::uint8_t> damagedDriver() { return damagedImage; }

TEST_F(StartGraphicsTest, ARejectedImageStopsWithItsNameAndTheKitsMessage) {
    auto good = graph::linked::hercDriver();
    damagedImage.assign(good.begin(), good.end());
    damagedImage.back() ^= 0x5a;
    const int code = graph::registerBgiDriver(damagedDriver());
    ASSERT_LT(code, 0);
    graph::resetKit();

    const talven::LinkedImage images[] = {
        talven::linkedImages[0], {damagedDriver, false, "Herc"}, talven::linkedImages[3]};
    EXPECT_EQ(exitCodeOf([&] { talven::registerImages(images); }), 1);
    EXPECT_EQ(screenRow(0), "Herc: " + graph::graphErrorMsg(code));
    EXPECT_EQ(screenRow(1), "");
}

TEST_F(StartGraphicsTest, AllEightLinkedImagesRegister) {
    EXPECT_EQ(exitCodeOf(talven::registerGraphics), -1);
    EXPECT_EQ(screenRow(0), "");
}

}  // namespace
