#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/host/host.h"
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace slidetest {

using Frame = std::vector<std::uint8_t>;

// A host that keeps a copy of the screen at every key the program reads.
class RecordingHost final : public platform::Host {
public:
    platform::Clock& clock() override { return clock_; }
    void poll() override { deliverBy(clock_.now()); }
    void waitInput() override {
        if (!platform::keyQueue().empty()) return;
        if (!keyAt) throw platform::ProgramExit{3};
        clock_.waitUntil(*keyAt);
        deliverBy(*keyAt);
    }
    void waitUntil(platform::Millis t) override {
        clock_.waitUntil(t);
        deliverBy(t);
    }
    void keyRead() override { framesAtKey.push_back(screen()); }
    bool openGraphics(const platform::Surface&) override { return true; }
    void closeGraphics() override {}

    static Frame screen() {
        const platform::Surface* s = graph::screenSurface();
        return s ? Frame(s->pixels.begin(), s->pixels.end()) : Frame{};
    }

    // A key that arrives at program time `at`, as if typed while the program runs.
    void scheduleKey(platform::Millis at) { keyAt = at; }

    std::vector<Frame> framesAtKey;

private:
    void deliverBy(platform::Millis t) {
        if (keyAt && *keyAt <= t) {
            platform::keyQueue().pushChar('x');
            keyAt.reset();
        }
    }

    std::optional<platform::Millis> keyAt;
    platform::VirtualClock clock_;
};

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
        auto h = std::make_unique<RecordingHost>();
        host = h.get();
        platform::setHost(std::move(h));
        platform::keyQueue().clear();
        graph::resetKit();
        graph::setAdapter(adapter);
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

    RecordingHost* host = nullptr;
};

}  // namespace slidetest
