// The window's close at any moment of the lesson (the title, a slide, the Esc dialog, the
// closing notice, each a random while after the keys that lead there): every one ends the show
// with 0 and not a word on standard error, 200 times over, eight lessons at a time on one X
// server, so that a close that races with anything the lesson still sends shows.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "temp_folder.h"
#include "window_picture.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

using namespace testsupport;
using namespace std::chrono_literals;
using Time = std::chrono::steady_clock::time_point;

struct Moment {
    const char* name;
    std::vector<const char*> keys;  // from the title to the moment
};
const std::array<Moment, 4> moments{{{"the title", {}},
                                     {"a slide", {"space"}},
                                     {"the dialog", {"Escape"}},
                                     {"the notice", {"Escape", "y", "x"}}}};

// One lesson on its way to its close.
struct Lesson {
    int number;
    const Moment* moment;
    std::chrono::milliseconds after;  // from the last key to the close
    std::optional<TempFolder> dir;
    std::optional<ChildProcess> show;
    unsigned long window = 0;
    std::size_t typed = 0;
    bool closed = false;
    Time next, deadline;
};

TEST(TalvenClosed, AtAnyMomentEndsWithZeroAndNotAWord) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const Xvfb xvfb;
    ASSERT_TRUE(xvfb.running());
    XServer x;
    ASSERT_TRUE(x.connected());
    constexpr int runs = 200, atOnce = 8;
    std::array<std::optional<Lesson>, atOnce> lanes;
    int started = 0, failed = 0;
    std::string failures;
    auto fail = [&](const Lesson& r, const std::string& what) {
        if (++failed <= 5)
            failures += "\n  run " + std::to_string(r.number) + ", closed at " + r.moment->name +
                        " " + std::to_string(r.after.count()) + " ms after its keys: " + what;
    };
    for (bool busy = true; busy;) {
        busy = false;
        const Time now = std::chrono::steady_clock::now();
        for (auto& lane : lanes) {
            if (!lane && started < runs) {
                Lesson& r = lane.emplace();
                r.number = ++started;
                r.moment = &moments[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
                r.after = std::chrono::milliseconds(std::uniform_int_distribution(0, 300)(random));
                r.dir.emplace("talven-close");
                r.show.emplace(startInWindow({TALVEN_BINARY}, r.dir->path()));
                r.deadline = now + startLimit;
            }
            if (!lane) continue;
            busy = true;
            Lesson& r = *lane;
            if (auto ending = r.show->wait(0ms)) {
                if (!r.closed && r.typed < r.moment->keys.size())
                    fail(r, "ended by itself, with " + std::to_string(ending->code));
                else if (!ending->exited || ending->code != 0)
                    fail(r, std::string(ending->exited ? "exit code " : "signal ") +
                                std::to_string(ending->code) + "; " + r.show->errors());
                else if (!r.show->errors().empty())
                    fail(r, "standard error: " + r.show->errors());
                lane.reset();
                continue;
            }
            if (now > r.deadline) {
                fail(r, r.closed ? "still running after its close" : "no window");
                lane.reset();
                continue;
            }
            if (r.closed || now < r.next) continue;
            if (!r.window) {
                r.window = x.windowOf(r.show->pid());
                continue;
            }
            if (r.typed < r.moment->keys.size()) {
                typeInto(r.window, r.moment->keys[r.typed++]);
                r.next = now + (r.typed < r.moment->keys.size() ? 150ms : r.after);
                continue;
            }
            x.askToClose(r.window);
            r.closed = true;
            r.deadline = now + screenLimit;
        }
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(failed, 0) << "of " << runs << " closes (seed " << seed << "):" << failures;
}

}  // namespace
