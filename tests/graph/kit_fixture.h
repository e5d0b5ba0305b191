#pragma once

// A graphics screen for the kit's tests: the drivers registered, a mode open on a host that
// records what the kit asks of it, and the pixels read back as text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"
#include "scripted_host.h"
#include "test_machine.h"

namespace kittest {

using RecordingHost = testsupport::ScriptedHost;

inline void registerLinkedDrivers() {
    for (auto image :
         {graph::linked::cgaDriver(), graph::linked::egaVgaDriver(), graph::linked::hercDriver(),
          graph::linked::attDriver(), graph::linked::pc3270Driver()})
        ASSERT_GT(graph::registerBgiDriver(image), 0);
}

// No graphics yet: the drivers registered, a VGA adapter present.
class KitSetup : public ::testing::Test {
protected:
    RecordingHost* host = nullptr;

    void SetUp() override {
        auto h = std::make_unique<RecordingHost>();
        host = h.get();
        testsupport::startMachine(std::move(h));
        registerLinkedDrivers();
        graph::graphResult();
    }
    void TearDown() override {
        graph::resetKit();
        testsupport::stopMachine();
    }

    static void setAdapter(int adapter) { graph::setAdapter(adapter); }

    // Opens a mode; the test fails unless it opened.
    static void open(int driver, int mode) {
        graph::initGraph(driver, mode, "");
        ASSERT_EQ(graph::graphResult(), graph::grOk);
    }
};

// The show's screen: VGA 640x200 in 16 colours, cleared.
class KitScreen : public KitSetup {
protected:
    void SetUp() override {
        KitSetup::SetUp();
        open(graph::vga, graph::vgaLo);
    }

    // Rows y1..y2 of columns x1..x2: '.' for colour 0, else the colour in hexadecimal.
    static std::vector<std::string> region(int x1, int y1, int x2, int y2) {
        std::vector<std::string> rows;
        for (int y = y1; y <= y2; ++y) {
            std::string r;
            for (int x = x1; x <= x2; ++x) {
                int c = graph::getPixel(x, y);
                r += c == 0 ? '.' : "0123456789ABCDEF"[c & 15];
            }
            rows.push_back(r);
        }
        return rows;
    }

    // The whole framebuffer, for before/after comparisons.
    static std::vector<std::uint8_t> pixels() {
        const platform::Surface* s = graph::screenSurface();
        return {s->pixels.begin(), s->pixels.end()};
    }

    static long count(int colour) {
        long n = 0;
        for (auto p : pixels()) n += p == colour;
        return n;
    }
};

}  // namespace kittest
