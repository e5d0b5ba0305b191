/*
 * Runs the real show against a scripted host and logs its texts and erases, then works out which
 * erase removes each text. The two logs are tied by index alone: a text stores how many erases
 * came before it, so that number is also the index of the first erase that can remove it. The walk
 * only records; ink is measured later by redrawing each text in its saved style.
 */
#include "tests/graph_text/show_walk.h"

#include <string_view>

#include "platform/runner/runner_testing.h"
#include "platform/speaker/speaker_testing.h"
#include "scripted_host.h"
#include "talven/shell/shell.h"
#include "talven/show/show.h"
#include "test_machine.h"

namespace texttest {

using namespace graph;

namespace {

bool contains(const Rect& r, int x, int y) {
    return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// Edges are inclusive: ink starting at x = 30 meets a rectangle whose x2 is 30, ink starting at 31
// does not.
bool intersects(const Rect& r, const Pixels& p) {
    return p.left() <= r.x2 && p.right() >= r.x1 && p.top() <= r.y2 && p.bottom() >= r.y1;
}

}  // namespace

void ShownText::useStyle() const {
    setTextStyle(settings.font, settings.direction, settings.charSize);
    setUserCharSize(userSize.multX, userSize.divX, userSize.multY, userSize.divY);
}

ShowWalkRecord walkTheShow() {
    ShowWalkRecord record;
    auto host = std::make_unique<testsupport::ScriptedHost>();
    for (int i = 0; i < 6; ++i) host->keyAt(0);
    for (const std::uint8_t code : {std::uint8_t(platform::key::esc), std::uint8_t('n')})
        host->keyAt(0, code);
    for (int i = 0; i < 40; ++i) host->keyAt(0);
    // The callbacks hold references to the local record, so the machine is stopped and the
    // observer cleared before it is returned.
    host->onTextDrawn = [&](int x, int y, std::string_view text) {
        record.texts.push_back({getTextSettings(), detail::kit().userSize, x, y, std::string(text),
                                record.erases.size()});
    };
    host->onCloseGraphics = [&] { record.erased(0, 0, getMaxX(), getMaxY()); };
    testsupport::startMachine(std::move(host));
    talven::state = {};
    setEraseObserver(&record);
    // Stays -1 if the show returns without throwing, so that also fails the check for 0 below.
    int code = -1;
    try {
        talven::runShow();
    } catch (const platform::ProgramExit& e) {
        code = e.code;
    }
    setEraseObserver(nullptr);
    EXPECT_EQ(code, 0) << "the show did not run to its end";
    resetKit();
    platform::keyQueue().clear();
    testsupport::stopMachine();
    return record;
}

std::string describe(const ShownText& t) {
    const auto& u = t.userSize;
    std::string s = "\"" + t.text + "\" at (" + std::to_string(t.x) + "," + std::to_string(t.y) +
                    ") in font " + std::to_string(t.settings.font) + " size " +
                    std::to_string(t.settings.charSize);
    if (t.settings.charSize == 0)
        s += " " + std::to_string(u.multX) + "/" + std::to_string(u.divX) + " " +
             std::to_string(u.multY) + "/" + std::to_string(u.divY);
    return s;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) +
           "," + std::to_string(r.y2) + ")";
}

std::vector<WalkedText> ShowWalk::texts() {
    std::vector<WalkedText> walked;
    const std::vector<Rect>& erases = record->erases;
    for (const ShownText& shown : record->texts) {
        shown.useStyle();
        // A text logged after two erases starts its search at erases[2]; if none matches, erasedBy
        // ends at erases.size().
        WalkedText w{&shown, drawn(shown.x, shown.y, shown.text), shown.erasesBefore};
        auto removes = [&](const Rect& r) {
            // Partial overlap is enough here; full cover is left to the tests to check.
            return contains(r, shown.x, shown.y) || (!w.ink.empty() && intersects(r, w.ink));
        };
        while (w.erasedBy < erases.size() && !removes(erases[w.erasedBy])) ++w.erasedBy;
        walked.push_back(std::move(w));
    }
    return walked;
}

}  // namespace texttest
