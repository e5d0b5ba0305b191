// The layers hold: every include in the tree against the table of which module may include
// which, and of what a module shows the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "layers.h"

namespace {

namespace fs = std::filesystem;
using layers::Layer;

constexpr std::array<std::string_view, 6> backends = {
    "platform/host/headless", "platform/host/terminal", "platform/host/tty",
    "platform/host/window",   "platform/host/web",      "platform/host/speech"};

constexpr std::string_view hostInterface = "platform/host/host.h";

// Downwards: programs, the platform's modules, the host interface and the clock at the bottom.
// Only the runner includes the backends, which include nothing above the host interface.
constexpr Layer tree[] = {
    {"platform/clock", "clock.h", ""},
    // Files on the host's disk opened without waiting or following a link, and the descriptor that owns them.
    {"platform/files", "files.h", ""},
    // The PC's own types, which programs and modules share.
    {"platform/pc", "pc.h", ""},
    {"platform/host", "host.h icon.h", "platform/clock platform/pc"},
    {"platform/png", "png_writer.h", "platform/pc platform/host platform/files"},
    {"platform/speaker", "speaker.h", "platform/host platform/clock platform/files"},
    {"platform/console", "console.h", "platform/pc platform/host platform/speaker"},
    {"platform/dos", "dos.h", "platform/files platform/clock"},
    // The formats of the linked images are shared with the font build step that writes them.
    {"platform/graph", "graph.h image_format.h font_format.h",
     "platform/pc platform/host platform/console platform/files"},
    {"platform/fonts", "text_font.h", ""},
    {"platform/fonts/tool", "", "platform/graph platform/host platform/fonts"},

    {"platform/host/headless", "headless_host.h", "platform/host platform/clock"},
    // What the hosts that have a reader tell it of the screen.
    {"platform/host/reader", "reader_text.h", "platform/pc"},
    {"platform/host/tty",
     "key_decoder.h colour_map.h terminal_restore.h curses_screen.h stream_presenter.h "
     "terminal_keys.h terminal_charset.h",
     "platform/host platform/clock"},
    {"platform/host/terminal", "terminal_host.h", "platform/host platform/host/tty platform/clock"},
    // The window's speech: its own library beside the window host, which alone links it; the
    // runner names only its modes.
    {"platform/host/speech", "speech.h", "platform/host/reader platform/pc"},
    {"platform/host/window", "window_host.h",
     "platform/host platform/host/tty platform/host/speech platform/clock platform/fonts"},
    {"platform/host/web", "web_host.h", "platform/host platform/clock platform/host/reader"},
    // The machine's start and stop, below the backends: it knows none.
    {"platform/machine", "machine.h",
     "platform/pc platform/host platform/graph platform/console platform/speaker"},
    {"platform/runner", "runner.h",
     "platform/machine platform/pc platform/host platform/clock platform/console platform/speaker "
     "platform/graph platform/dos "
     "platform/files platform/png platform/host/headless platform/host/terminal platform/host/tty "
     "platform/host/window platform/host/speech "
     "platform/host/web"},

    // Programs see a PC, never the host: no program row names the host interface, and none
    // reaches it through the modules' headers (they bring the PC's types, pc.h); runner.h
    // brings of the host only the icon's picture (icon.h).
    {"talven/shell", "shell.h",
     "platform/graph platform/console platform/speaker platform/clock platform/runner", false,
     hostInterface},
    {"talven/slides", "slides.h", "talven/shell platform/graph platform/console platform/speaker",
     false, hostInterface},
    {"talven/show", "show.h", "talven/shell talven/slides", false, hostInterface},
    {"talven", "icons.h", "platform/runner talven/show", false, hostInterface},
    {"install", "installer.h", "platform/console platform/dos platform/runner", false,
     hostInterface},
    {"tools/offscreen", "offscreen_host.h", "platform/host platform/machine"},
    {"tools/testsheet", "sheet.h",
     "platform/graph platform/console platform/png platform/machine platform/runner "
     "tools/offscreen"},
    {"tools/icon", "icon.h",
     "platform/graph platform/machine talven/shell talven/slides tools/offscreen"},
    {"tools/screenshot", "",
     "platform/graph platform/machine platform/png talven/shell tools/offscreen"},

    // Tests and benchmarks reach any module, but a backend only where they test that backend.
    {"tests/", "", "*", true},
    {"tests/headless", "", "* platform/host/headless", true},
    {"tests/terminal", "", "* platform/host/terminal platform/host/tty", true},
    {"tests/window", "", "* platform/host/window platform/host/tty", true},
    {"tests/speech", "", "* platform/host/speech", true},
    {"tests/web", "", "* platform/host/web", true},
    {"tests/runner", "", "* platform/host/headless", true},
    {"bench/", "", "*", true},
    {"bench/window", "", "* platform/host/window", true},
    {"bench/speech", "", "* platform/host/speech", true},
    {"bench/sounds", "", "* platform/host/window", true},
    {"bench/copy", "", "* platform/host/headless", true},
};

constexpr std::array<std::string_view, 6> sourceFolders = {"platform", "talven", "install",
                                                           "tools",    "tests",  "bench"};

TEST(Layers, EveryIncludeInTheTreeFollowsTheTable) {
    for (const std::string& v :
         layers::violations(LUMENTA_SOURCE_DIR, sourceFolders, tree, backends))
        ADD_FAILURE() << v;
}

// The check itself, on a small tree: a low module, a high one, a backend and a test.
TEST(Layers, TheCheckNamesTheFileTheLineAndWhy) {
    const fs::path root =
        fs::temp_directory_path() / ("lumenta-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    constexpr Layer table[] = {
        {"low", "low.h", ""},
        {"high", "high.h", "low back"},
        {"back", "back.h", "low"},
        {"t/", "", "*", true},
        {"top", "", "high", false, "low/hidden.h"},
    };
    constexpr std::array<std::string_view, 1> back = {"back"};
    constexpr std::array<std::string_view, 5> folders = {"low", "high", "back", "t", "top"};
    const auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("low/low.h", "#include \"low/hidden.h\"\n");
    write("low/hidden.h", "");
    write("low/inside.h", "");
    write("low/low_testing.h", "");
    write("back/back.h", "");
    write("high/high.h", "#include \"low/low.h\"\n");
    write("top/.keep", "");
    write("t/a/fixture.h", "");
    struct Case {
        const char* file;
        const char* text;
        const char* violation;  // nullptr: none
    } cases[] = {
        {"high/ok.cpp", "#include \"low/low.h\"\n#include \"back/back.h\"\n#include \"high.h\"\n",
         nullptr},
        {"low/up.cpp", "// a comment\n#include <vector>\n#include \"high/high.h\"\n",
         "low/up.cpp:3: low may not include high (high/high.h)"},
        {"high/private.cpp", "#include \"low/inside.h\"\n",
         "high/private.cpp:1: includes low/inside.h, which is private to low"},
        {"high/testing.cpp", "#include \"low/low_testing.h\"\n",
         "high/testing.cpp:1: includes low/low_testing.h, which is for tests only"},
        {"high/unknown.cpp", "  #  include \"elsewhere/x.h\"\n",
         "high/unknown.cpp:1: includes elsewhere/x.h, of a module the table does not know"},
        {"t/b/test.cpp",
         "#include \"low/inside.h\"\n#include \"low/low_testing.h\"\n#include \"t/a/fixture.h\"\n",
         "t/b/test.cpp:1: includes low/inside.h, which is private to low"},
        {"t/b/backend_test.cpp", "#include \"back/back.h\"\n",
         "t/b/backend_test.cpp:1: t/b may not include back (back/back.h)"},
        {"other/x.cpp", "", "other/x.cpp:1: the module other has no row in the table"},
        {"top/far.cpp", "#include \"high/high.h\"\n",
         "top/far.cpp:1: reaches low/hidden.h (high/high.h -> low/low.h -> low/hidden.h)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file, c.text);
        std::vector<std::string_view> scanned(folders.begin(), folders.end());
        if (std::string_view(c.file).starts_with("other/")) scanned.emplace_back("other");
        const auto found = layers::violations(root, scanned, table, back);
        if (c.violation)
            EXPECT_EQ(found, std::vector<std::string>{c.violation});
        else
            EXPECT_TRUE(found.empty()) << found.front();
        fs::remove(root / c.file);
    }
    fs::remove_all(root);
}

}  // namespace
