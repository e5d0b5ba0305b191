// Graphics start-up: registration of the linked images, the mode of every adapter, the
// display warning and its answers, and the failures with their exit codes.

#include <vector>

#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

struct AdapterCase {
    const char* adapter;  // LUMENTA_ADAPTER
    int driver, mode;     // what the show asks for
    int width, height;    // the screen it gets
    const char* warning;  // the display named by the warning, or nullptr
    int initError;        // grOk, or the kit's code that initGraph fails with
};

const AdapterCase adapterCases[] = {
    {"cga", 1, 4, 640, 200, nullptr, graph::grOk},
    {"mcga", 2, 4, 640, 200, nullptr, graph::grOk},
    {"ega", 3, 0, 640, 200, nullptr, graph::grOk},
    {"ega64", 4, 0, 640, 200, nullptr, graph::grOk},
    {"egamono", 5, 3, 640, 350, "EGA Monochrome ", graph::grOk},
    {"ibm8514", 6, 0, 0, 0, nullptr, graph::grFileNotFound},  // no 8514 driver file where tests run
    {"herc", 7, 0, 720, 348, "Hercules Monochrome ", graph::grOk},
    {"att400", 8, 4, 640, 200, nullptr, graph::grOk},
    {"vga", 9, 0, 640, 200, nullptr, graph::grOk},
    {"pc3270", 10, 0, 720, 350, "PC 3270 ", graph::grOk},
    {"none", 1, 4, 0, 0, nullptr, graph::grNotDetected},  // tried as CGA; only the failure told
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
    const std::string initError = "Graphics Initialization Error:  ";
    for (const auto& c : adapterCases) {
        SCOPED_TRACE(c.adapter);
        machineWith(c.adapter);
        if (c.warning) typeAhead("y");
        const bool ok = c.initError == graph::grOk;
        ASSERT_EQ(exitCodeOf(talven::startGraphics), ok ? -1 : 1);
        EXPECT_EQ(talven::state.graphDriver, ok ? c.driver : c.initError);
        EXPECT_EQ(talven::state.graphMode, c.mode);
        int row = 0;
        if (c.warning) {
            EXPECT_EQ(screenRow(row++), std::string("Detected ") + c.warning + "graphics display.");
            EXPECT_EQ(screenRow(row++),
                      "Program display may appear distorted.  Continue (Y/N):  y");
        }
        EXPECT_EQ(host->keysRead, c.warning ? 1 : 0);
        if (ok) {
            EXPECT_EQ(graph::getMaxX() + 1, c.width);
            EXPECT_EQ(graph::getMaxY() + 1, c.height);
            EXPECT_EQ(screenRow(row), "");
        } else {
            EXPECT_EQ(screenRow(row++), initError + graph::graphErrorMsg(c.initError));
        }
        EXPECT_EQ(console::whereY(), row + 1);  // every line ended
    }
}

TEST_F(StartGraphicsTest, TheWarningAcceptsOnlyY) {
    struct Answer {
        const char* keys;
        int exitCode;  // -1: start-up goes on
        const char* echoed;
    };
    const Answer answers[] = {
        {"y", -1, "y"},      {"Y", -1, "Y"},        {"n", 1, nullptr},  {"N", 1, nullptr},
        {"esc", 1, nullptr}, {"enter", 1, nullptr}, {"up", 1, nullptr}, {"f1", 1, nullptr},
    };
    const std::string question = "Program display may appear distorted.  Continue (Y/N):";
    for (const auto& a : answers) {
        SCOPED_TRACE(a.keys);
        machineWith("herc");
        typeAhead(a.keys);
        EXPECT_EQ(exitCodeOf(talven::startGraphics), a.exitCode);
        // A refusal is told right after the question, on its line.
        EXPECT_EQ(screenRow(1),
                  question + "  " + (a.exitCode == 1 ? "Aborting program..." : a.echoed));
        EXPECT_EQ(screenRow(2), "");
        EXPECT_EQ(console::whereY(), 3);
        EXPECT_TRUE(platform::keyQueue().empty());  // an arrow's second code is gone too
        if (a.exitCode == -1) {
            EXPECT_EQ(graph::getMaxX(), 719);
        }
    }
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
