// The terminal host in a real xterm with its default resources, on a private X server: keys
// typed by xdotool as a user types them (xterm takes no synthetic events), the window read back
// as pixels, in a UTF-8 and in a Latin-1 locale (made for the test, without touching the system).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "temp_folder.h"
#include "tmux.h"
#include "x_display.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Screenshot;
using testsupport::shellQuote;

constexpr auto limit = 20s;
constexpr int columns = 80, rows = 25;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The pixels of every cell of an 80 x 25 xterm window, row after row.
using Cell = std::vector<std::uint32_t>;
std::vector<Cell> cellsOf(const Screenshot& s) {
    const int w = s.width / columns, h = s.height / rows;
    const int left = (s.width - w * columns) / 2, top = (s.height - h * rows) / 2;
    std::vector<Cell> cells(columns * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    cells[r * columns + c].push_back(s.at(left + c * w + x, top + r * h + y));
    return cells;
}
bool blank(const Cell& c) {
    return std::all_of(c.begin(), c.end(), [&](auto p) { return p == c[0]; });
}
bool drawn(const std::vector<Cell>& cells, int row, int column) {
    return !blank(cells[row * columns + column]);
}

class Xterm : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xterm >/dev/null && command -v xdotool >/dev/null && "
                        "command -v localedef >/dev/null") != 0)
            GTEST_SKIP() << "xterm, xdotool or localedef missing";
        // A Latin-1 locale of our own, from the sources the locales package ships.
        const std::string make = "localedef -i en_US -f ISO-8859-1 " +
                                 shellQuote((temp.path() / "en_US.ISO-8859-1").string()) +
                                 " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot make a Latin-1 locale";
        server.emplace();
        ASSERT_TRUE(server->running());
        x.emplace();
        ASSERT_TRUE(x->connected());
    }

    struct Locale {
        const char* what;
        std::vector<std::string> env;
    };
    std::vector<Locale> locales() const {
        return {
            {"UTF-8", {"LANG=C.UTF-8", "LC_ALL", "LC_CTYPE"}},
            {"Latin-1",
             {"LANG=en_US.ISO-8859-1", "LC_ALL", "LC_CTYPE", "LOCPATH=" + temp.path().string()}}};
    }

    // An xterm as it comes running `command`, and the keyboard focus on it.
    struct Window {
        testsupport::ChildProcess xterm;
        unsigned long id = 0;
    };
    std::optional<Window> start(const Locale& l, const std::string& command) {
        const std::string title = std::string("lumenta-xterm-") + l.what;
        std::vector<std::string> env = l.env;
        env.insert(env.end(), {"HOME=" + temp.path().string(), "LUMENTA_HOST", "LUMENTA_DRIVES",
                               "XENVIRONMENT", "XAPPLRESDIR", "XUSERFILESEARCHPATH"});
        const fs::path out = temp.path() / title;
        fs::create_directories(out);
        std::string xterm = testsupport::commandOutput("command -v xterm");
        xterm.erase(xterm.find_last_not_of('\n') + 1);
        Window w{testsupport::ChildProcess(
                     {xterm, "-title", title, "-geometry", "80x25+0+0", "-e", "sh", "-c", command},
                     env, out),
                 0};
        w.id = x->waitForWindow(title, limit);
        if (!w.id) ADD_FAILURE() << "no xterm window: " << w.xterm.errors();
        if (!w.id || !testsupport::xdotool("windowfocus --sync " + std::to_string(w.id)) ||
            !x->waitForFocus(w.id, limit)) {
            ADD_FAILURE() << "xterm window " << w.id << " does not take the focus";
            return std::nullopt;
        }
        return w;
    }

    // Polls the window's cells until `ok` holds; the last look is kept for a person to see.
    bool waitForCells(const Window& w, const std::function<bool(const std::vector<Cell>&)>& ok,
                      const std::string& name) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto area = x->area(w.id);
            const auto shot = area ? x->grab(*area) : std::nullopt;
            if (shot) {
                cells[name] = cellsOf(*shot);
                if (ok(cells[name])) return true;
            }
            if (std::chrono::steady_clock::now() >= end) {
                if (shot) testsupport::writePpm(*shot, temp.path() / (name + ".ppm"));
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    testsupport::TempFolder temp{"lumenta-xterm"};
    std::optional<testsupport::Xvfb> server;
    std::optional<testsupport::XServer> x;
    std::map<std::string, std::vector<Cell>> cells;
};

// Alt+Q comes as xterm sends it by default (8-bit meta: "ñ" in UTF-8, a high byte in Latin-1)
// yet reads as Alt-Q; ñ and é typed stay characters. At the end xterm's meta mode is its own
// again: Alt+Q typed to the shell's next program comes as it did before.
TEST_F(Xterm, AltQAndAccentedLettersInEveryLocale) {
    for (const Locale& l : locales()) {
        SCOPED_TRACE(l.what);
        const fs::path keys = temp.path() / (std::string(l.what) + ".keys"),
                       after = temp.path() / (std::string(l.what) + ".after");
        // After the probe, a red screen says that xterm has read all the probe wrote.
        auto w = start(l, std::string(TERMINAL_PROBE) + " 2> " + shellQuote(keys.string()) +
                              "; tput setab 1; clear; stty raw -echo; dd bs=1 count=3 of=" +
                              shellQuote(after.string()) + " 2>/dev/null");
        ASSERT_TRUE(w);
        // The probe's red row is drawn after the terminal was asked for Esc before Alt.
        ASSERT_TRUE(waitForCells(
            *w, [](const std::vector<Cell>& c) { return drawn(c, 11, 0); },
            std::string(l.what) + "-probe"));
        for (const char* k : {"alt+q", "ntilde", "eacute", "q", "e"})
            ASSERT_TRUE(testsupport::xdotool(std::string("key ") + k)) << k;
        const auto red = [](const std::vector<Cell>& c) {  // row 2, away from the cursor
            return (c[columns][0] & 0xFF0000) > 0x800000 && (c[columns][0] & 0xFFFF) < 0x4040;
        };
        ASSERT_TRUE(waitForCells(*w, red, std::string(l.what) + "-after"));
        for (const char* k : {"alt+q", "z", "z"})
            ASSERT_TRUE(testsupport::xdotool(std::string("key ") + k)) << k;
        ASSERT_TRUE(w->xterm.wait(limit));
        EXPECT_EQ(readFile(keys), "probe keys: 0,16 164 130 113\n");
        EXPECT_EQ(readFile(after), l.what == std::string("UTF-8") ? "\xC3\xB1z" : "\xF1zz");
    }
}

// Ctrl-Z gives the shell xterm's own meta mode while the program is stopped; going on, the
// program has Esc before Alt again.
TEST_F(Xterm, CtrlZPutsTheMetaModeBackUntilTheProgramGoesOn) {
    const Locale l = locales()[0];  // UTF-8
    const fs::path keys = temp.path() / "keys", stopped = temp.path() / "stopped";
    // With job control, the shell goes on when the probe stops, then brings it back.
    auto w =
        start(l, "set -m; " + std::string(TERMINAL_PROBE) + " 2> " + shellQuote(keys.string()) +
                     "& fg %1 >/dev/null; tput setab 1; clear; stty raw -echo; "
                     "dd bs=1 count=4 of=" +
                     shellQuote(stopped.string()) + " 2>/dev/null; stty sane; fg %1");
    ASSERT_TRUE(w);
    const auto probeShown = [](const std::vector<Cell>& c) { return drawn(c, 1, 0); };
    ASSERT_TRUE(waitForCells(*w, probeShown, "probe"));
    ASSERT_TRUE(testsupport::xdotool("key ctrl+z"));
    const auto red = [](const std::vector<Cell>& c) {  // row 2, away from the cursor
        return !drawn(c, 1, 0) && (c[columns][0] & 0xFF0000) > 0x800000 &&
               (c[columns][0] & 0xFFFF) < 0x4040;
    };
    ASSERT_TRUE(waitForCells(*w, red, "stopped"));
    for (const char* k : {"alt+q", "z", "z"})
        ASSERT_TRUE(testsupport::xdotool(std::string("key ") + k));
    ASSERT_TRUE(waitForCells(*w, probeShown, "going-on"));
    for (const char* k : {"alt+q", "e"}) ASSERT_TRUE(testsupport::xdotool(std::string("key ") + k));
    ASSERT_TRUE(w->xterm.wait(limit));
    EXPECT_EQ(readFile(stopped), "\xC3\xB1zz");
    EXPECT_EQ(readFile(keys), "probe keys: 0,16\n");
}

// The welcome and the cancel dialog (opened by Alt+Q) in a Latin-1 xterm, cell by cell against
// the UTF-8 one: the same pixels, but for the light shade, which Latin-1 lacks: the
// line-drawing set's checkerboard there.
TEST_F(Xterm, Latin1ShowsWhatUtf8Shows) {
    const std::string install = shellQuote(LUMENTA_DISK_DIR "/INSTALL");
    std::map<std::string, std::string> ended;
    for (const Locale& l : locales()) {
        SCOPED_TRACE(l.what);
        auto w = start(l, install + "; echo $? > " + shellQuote((temp.path() / l.what).string()));
        ASSERT_TRUE(w);
        // The welcome's last line, in its box ("All Rights Reserved."), then the dialog's last
        // row ("Do you wish to continue") on the cleared screen.
        ASSERT_TRUE(waitForCells(
            *w, [](const std::vector<Cell>& c) { return !drawn(c, 12, 10) && drawn(c, 12, 30); },
            std::string(l.what) + "-welcome"));
        ASSERT_TRUE(testsupport::xdotool("key alt+q"));
        ASSERT_TRUE(waitForCells(
            *w, [](const std::vector<Cell>& c) { return !drawn(c, 1, 0) && drawn(c, 10, 23); },
            std::string(l.what) + "-dialog"));
        ASSERT_TRUE(testsupport::xdotool("key n"));
        ASSERT_TRUE(w->xterm.wait(limit));
        EXPECT_EQ(readFile(temp.path() / l.what), "0\n");
    }
    const auto& utf8 = cells["UTF-8-welcome"];
    const auto& latin1 = cells["Latin-1-welcome"];
    const Cell &shadeUtf8 = utf8[columns], &shadeLatin1 = latin1[columns];  // row 2's first
    EXPECT_FALSE(blank(shadeLatin1)) << "the shade shows as nothing";
    int shaded = 0, differing = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const bool shade = utf8[i] == shadeUtf8;
        shaded += shade;
        differing += latin1[i] != (shade ? shadeLatin1 : utf8[i]);
    }
    EXPECT_GT(shaded, 1000);
    EXPECT_EQ(differing, 0) << "cells of the welcome unlike the UTF-8 one's";
    EXPECT_EQ(cells["UTF-8-dialog"], cells["Latin-1-dialog"]) << "the dialogs differ";
}

// "ñ" typed at the directory menu, where Alt-Q asks whether to stop, and in the directory entry,
// in both locales: a key the installer drops, not Alt-Q. Were it Alt-Q, the cancel dialog
// would take the keys after it and the installation would never come. Every key is typed
// ahead; the installer reads them as it goes.
TEST_F(Xterm, AnNTildeAtTheDirectoryMenuAndEntryIsNoAltQ) {
    const std::string install = shellQuote(LUMENTA_DISK_DIR "/INSTALL");
    for (const Locale& l : locales()) {
        SCOPED_TRACE(l.what);
        const fs::path status = temp.path() / (std::string(l.what) + ".status");
        auto w = start(l, install + "; echo $? > " + shellQuote(status.string()));
        ASSERT_TRUE(w);
        ASSERT_TRUE(waitForCells(
            *w, [](const std::vector<Cell>& c) { return !drawn(c, 12, 10) && drawn(c, 12, 30); },
            std::string(l.what) + "-welcome"));
        // Welcome, greeting, source, drive C, its confirmation; "ñ", "Create your own
        // directory", "ñ" then ZZ as its path, the confirmation; after the copy, the two
        // summaries.
        for (const char* k : {"x", "x", "Return", "c", "y", "ntilde", "c", "ntilde", "Z", "Z",
                              "Return", "y", "x", "x"})
            ASSERT_TRUE(testsupport::xdotool(std::string("key ") + k)) << k;
        ASSERT_TRUE(w->xterm.wait(limit)) << "the installer did not end";
        EXPECT_EQ(readFile(status), "0\n");
        EXPECT_TRUE(fs::exists(temp.path() / "ZZ" / "TERMS.DOC"));
        fs::remove_all(temp.path() / "ZZ");
    }
}

}  // namespace
