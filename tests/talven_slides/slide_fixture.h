#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"
#include "scripted_host.h"
#include "talven/shell/shell.h"
#include "test_machine.h"

namespace slidetest {

using Frame = std::vector<std::uint8_t>;

// The screen as the program left it, or nothing in text mode.
inline Frame screen() {
    const platform::Surface* s = graph::screenSurface();
    return s ? Frame(s->pixels.begin(), s->pixels.end()) : Frame{};
}

struct Rect {
    int x1, y1, x2, y2;
    bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

constexpr Rect page{4, 1, 635, 100};
constexpr int width = 640;

inline std::uint8_t at(const Frame& f, int x, int y) { return f[std::size_t(y) * width + x]; }

// The show's screen just after the opening siren: furniture drawn, the page lit.
class SlideTest : public ::testing::Test {
protected:
    void startShow(int adapter) {
        auto h = std::make_unique<testsupport::ScriptedHost>();
        host = h.get();
        // A copy of the screen at every key the program reads.
        host->onKeyRead = [this] { framesAtKey.push_back(screen()); };
        framesAtKey.clear();
        platform::MachineSetup s;
        s.adapter = adapter;
        testsupport::startMachine(std::move(h), std::move(s));
        talven::state = {};
        talven::registerGraphics();
        talven::startGraphics();
        talven::setColourRoles();
        talven::drawPageFrame();
        talven::drawStand();
        talven::eraseArea(page.x1, page.y1, page.x2, page.y2);
    }

    void SetUp() override { startShow(graph::vga); }
    void TearDown() override {
        graph::closeGraph();
        platform::keyQueue().clear();
    }

    static void typeKeys(int count, std::uint8_t code = 'x') {
        for (int i = 0; i < count; ++i) platform::keyQueue().pushChar(code);
    }

    // Pixels of `f` in `within` that differ from `base` but lie outside every allowed rect.
    static int strayPixels(const Frame& base, const Frame& f, Rect within,
                           std::initializer_list<Rect> allowed) {
        int stray = 0;
        for (int y = within.y1; y <= within.y2; ++y)
            for (int x = within.x1; x <= within.x2; ++x) {
                if (at(base, x, y) == at(f, x, y)) continue;
                bool ok = false;
                for (const Rect& r : allowed) ok = ok || r.contains(x, y);
                if (!ok) ++stray;
            }
        return stray;
    }

    testsupport::ScriptedHost* host = nullptr;
    std::vector<Frame> framesAtKey;
};

}  // namespace slidetest
