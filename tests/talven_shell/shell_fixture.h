#pragma once

// A stand-in PC for the shell's routines: the scripted host, whose keys arrive at chosen
// program times, with hooks on every wait and every key read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"
#include "platform/speaker/speaker_testing.h"
#include "scripted_host.h"
#include "talven/shell/shell_testing.h"
#include "test_machine.h"

namespace shelltest {

using TimedKey = testsupport::ScriptedHost::TimedKey;
using TestHost = testsupport::ScriptedHost;

// Keys of a script (as LUMENTA_KEYS writes them), all arriving at `at`.
inline std::vector<TimedKey> typedAt(platform::Millis at, std::string_view script) {
    std::vector<TimedKey> keys;
    for (const auto& k : platform::parseKeyScript(script)) keys.push_back({at, k.key});
    return keys;
}

// Every test starts from a fresh machine: text mode 3, no graphics, an empty speaker, and the
// lesson's state as at start (the generator at its first seed).
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { freshMachine(graph::vga); }
    void TearDown() override {
        graph::resetKit();
        platform::keyQueue().clear();
        testsupport::stopMachine();
    }

    void freshMachine(int adapter) {
        auto h = std::make_unique<TestHost>();
        h->endPollsWithoutKeys = true;
        host = h.get();
        platform::MachineSetup s;
        s.adapter = adapter;
        testsupport::startMachine(std::move(h), std::move(s));
        talven::state = {};
    }

    void typeAhead(std::string_view script) { addKeys(typedAt(0, script)); }
    void addKeys(const std::vector<TimedKey>& k) {
        host->keys.insert(host->keys.end(), k.begin(), k.end());
    }

    // Graphics mode on `adapter`, as the show's first three steps leave it.
    void enterGraphics(int adapter) {
        freshMachine(adapter);
        talven::registerGraphics();
        talven::startGraphics();
        talven::setColourRoles();
    }

    platform::Millis now() { return host->clock().now(); }

    TestHost* host = nullptr;
};

// Runs `f`; the exit code it ends the program with, or -1 when it returns.
template <typename F>
int exitCodeOf(F&& f) {
    try {
        f();
    } catch (const platform::ProgramExit& e) {
        return e.code;
    }
    return -1;
}

// The text of screen row `row` (0-based), trailing blanks removed.
inline std::string screenRow(int row) {
    const auto& s = console::screen();
    std::string text;
    for (int x = 0; x < s.columns; ++x) text += static_cast<char>(s.charAt(x, row));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The pixels of a rectangle, row by row.
inline std::vector<int> pixels(int x1, int y1, int x2, int y2) {
    std::vector<int> p;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) p.push_back(graph::getPixel(x, y));
    return p;
}

inline int countColour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int v : pixels(x1, y1, x2, y2)) n += v == colour;
    return n;
}

}  // namespace shelltest
