// Snapshot files of a run: their names, their number and their exact format.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "palette.h"
#include "platform/console/console.h"
#include "platform/host/headless/headless_host.h"
#include "platform/runner/runner_testing.h"
#include "test_machine.h"

namespace {

namespace fs = std::filesystem;

// A headless host with the key script, and the snapshots in `folder` when there is one.
void startHeadless(std::string_view keys, std::optional<fs::path> folder = std::nullopt) {
    // The script is parsed before any machine exists, so a bad one throws with nothing started.
    auto host = platform::makeHeadlessHost(platform::parseKeyScript(keys));
    if (folder) {
        fs::create_directories(*folder);
        // The snapshot layer takes over the plain host and stands in its place, so the machine
        // below is started the same way with or without it.
        host = platform::withSnapshots(std::move(host), files::openFolder(*folder), *folder,
                                       console::screen());
    }
    testsupport::startMachine(std::move(host));
    console::start(platform::textmode::c80);
}

// The process id and the test's name make the folder unique, so tests running side by side do not
// share files. SetUp clears the path but does not create it; NoFolderNoFiles depends on that.
struct Snapshots : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lumenta-snap-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        // The machine stops before its folder is removed. This also runs after a test that never
        // started one, such as TextModesGiveTheirRowsAndColumns.
        testsupport::stopMachine();
        fs::remove_all(dir);
    }
    // A directory is listed in no set order, so the names are sorted before they are compared with
    // a literal list.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Lines come without their newline. A file that cannot be opened gives an empty vector and no
    // error.
    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream f(dir / name);
        std::vector<std::string> out;
        for (std::string l; std::getline(f, l);) out.push_back(l);
        return out;
    }
};

// Four reads take three keys, so there are three numbered files. The last key, up, is never read
// and leaves no file.
TEST_F(Snapshots, OnePerKeyReadAndAFinalOne) {
    startHeadless("x alt-q enter +10 up", dir);
    console::write("one");
    console::readKey();  // x
    console::write("two");
    console::readKey();  // alt-q: one key, two codes
    // Fetches the second code of alt-q, which must not count as another key: enter still becomes
    // 0003.
    console::readKey();
    console::readKey();  // enter
    platform::host().finish(0);
    EXPECT_EQ(files(), (std::vector<std::string>{"0001.txt", "0002.txt", "0003.txt", "final.txt"}));
    EXPECT_EQ(lines("0001.txt")[1].substr(0, 3), "one");  // the screen as the key is read
    EXPECT_EQ(lines("0002.txt")[1].substr(0, 6), "onetwo");
}

// The file has 1 header line, 25 lines of characters and 25 lines of attributes, 51 in all. Screen
// row r is at index r for its text and at 25 + r for its attributes.
TEST_F(Snapshots, TheTextFormat) {
    startHeadless("", dir);
    console::textAttr(0x1F);
    console::window(3, 2, 20, 5);
    console::writeLn("Hi");
    console::writeChar(0xB0);
    console::writeChar(0xDA);
    // Changes the foreground alone: 1F becomes 1E and the background digit stays.
    console::textColor(14);
    console::write("\x84");
    platform::host().finish(0);
    const auto l = lines("final.txt");
    ASSERT_EQ(l.size(), 51u);
    // The cursor is given in screen coordinates, not relative to the window: three characters from
    // the left edge at column 3 leave it at column 6, and the second line of a window starting at
    // row 2 is row 3.
    EXPECT_EQ(l[0], "mode 3 cursor 6 3 window 3 2 20 5 attr 1E");
    EXPECT_EQ(l[1], std::string(80, ' '));
    EXPECT_EQ(l[2], "  Hi" + std::string(76, ' '));
    // The console's bytes B0, DA and 84 are code page 437 and come out as UTF-8, so this line has
    // 80 characters but more than 80 bytes.
    EXPECT_EQ(l[3], "  \u2591\u250C\u00E4" + std::string(75, ' '));
    std::string attrs;
    for (int i = 0; i < 80; ++i) attrs += "07";
    EXPECT_EQ(l[26], attrs);
    // Two cells left of the window keep 07, then "Hi" has 1F. Four cells are eight hex digits,
    // which is what substr(8) drops. Cells of the window that were not written also stay 07.
    EXPECT_EQ(l[27],
              "0707"
              "1F1F" +
                  attrs.substr(8));
    EXPECT_EQ(l[28],
              "0707"
              "1F1F1E" +
                  attrs.substr(10));
    for (std::size_t i = 26; i < 51; ++i) EXPECT_EQ(l[i].size(), 160u);
}

TEST_F(Snapshots, TextModesGiveTheirRowsAndColumns) {
    struct Case {
        int mode;
        const char* token;
        std::size_t rows, columns;
    } cases[] = {{platform::textmode::c40, "1", 25, 40},
                 {platform::textmode::mono, "7", 25, 80},
                 {platform::textmode::c80 | platform::textmode::tall, "3x50", 50, 80}};
    // Calls textSnapshot directly, so this test needs neither a host nor a folder.
    for (const auto& c : cases) {
        console::start(c.mode);
        const std::string text = platform::textSnapshot(console::screen());
        std::istringstream in(text);
        std::vector<std::string> l;
        for (std::string s; std::getline(in, s);) l.push_back(s);
        // With 50 rows this is 101 lines. It must hold before the lines are indexed below.
        ASSERT_EQ(l.size(), 1 + 2 * c.rows) << c.token;
        EXPECT_EQ(l[0], std::string("mode ") + c.token + " cursor 1 1 window 1 1 " +
                            std::to_string(c.columns) + " " + std::to_string(c.rows) + " attr 07");
        EXPECT_EQ(l[1].size(), c.columns);
        // The first attribute line comes right after the last text line, at index 26 for 25 rows
        // and 51 for 50. Two hex digits per cell make 80 digits for 40 columns.
        EXPECT_EQ(l[1 + c.rows].size(), 2 * c.columns);
    }
}

// Reads an indexed PNG: its size, palette and pixel values.
struct Png {
    // No PNG colour type is -1, so a file that could not be read cannot pass as an indexed one.
    int width = 0, height = 0, colourType = -1;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> pixels;
};
Png readPng(const fs::path& file) {
    Png out;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (!f) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it has to be set before the first
    // reading call. The branch frees the structs and closes the file, as the normal end does.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        ADD_FAILURE() << "bad PNG";
        return out;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.colourType = png_get_color_type(png, info);
    png_colorp pal = nullptr;
    int n = 0;
    png_get_PLTE(png, info, &pal, &n);
    // Copied because pal points into memory that belongs to info and goes when the read struct is
    // destroyed.
    out.palette.assign(pal, pal + n);
    // One byte for each pixel. No conversion is asked of libpng, so this fits images of eight bits
    // per pixel.
    out.pixels.resize(std::size_t(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        png_read_row(png, out.pixels.data() + y * out.width, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

TEST_F(Snapshots, GraphicsModeGivesAnIndexedPngOfTheColourNumbers) {
    startHeadless("a b", dir);
    const std::array<std::uint8_t, 6> pixels = {0, 1, 15, 12, 7, 0};
    const platform::Surface surface{3, 2, pixels, testsupport::palette};
    ASSERT_TRUE(platform::host().openGraphics(surface));
    // Read while graphics are open, so this key gives a PNG. The numbering is shared by both
    // kinds: the next key, read in text mode, becomes 0002.txt and not 0001.txt.
    console::readKey();
    platform::host().closeGraphics();  // back in text mode
    console::readKey();
    platform::host().finish(0);
    EXPECT_EQ(files(), (std::vector<std::string>{"0001.png", "0002.txt", "final.txt"}));
    const Png png = readPng(dir / "0001.png");
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    // The file holds the colour numbers themselves, with the colours only in its palette.
    EXPECT_EQ(png.pixels, std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
    ASSERT_EQ(png.palette.size(), 16u);
    EXPECT_EQ(png.palette[12].red, 0xFF);
    EXPECT_EQ(png.palette[12].green, 0x55);
    EXPECT_EQ(png.palette[1].blue, 0xAA);
}

// A run as the lesson's: two keys in graphics mode, then the notice in text mode. The user's
// files in the folder that are not the names it writes (the other kind's, and any other)
// stay as they were.
TEST_F(Snapshots, ARunWritesOnlyItsOwnNamesAndLeavesTheRest) {
    // The first three have the numbers or the name this run uses, but with the other kind's
    // extension, so a clean-up by number alone would be caught.
    const std::vector<std::string> users = {"0001.txt", "0002.txt", "final.png", "notes.txt"};
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // run starts.
    for (const std::string& name : users) std::ofstream(dir / name) << "the user's " << name;
    startHeadless("a b", dir);
    const std::array<std::uint8_t, 6> pixels = {0, 1, 15, 12, 7, 0};
    const platform::Surface surface{3, 2, pixels, testsupport::palette};
    ASSERT_TRUE(platform::host().openGraphics(surface));
    console::readKey();
    console::readKey();
    platform::host().closeGraphics();
    platform::host().finish(0);
    // Three new files beside the user's four. The final one is text because graphics were closed
    // before finish.
    EXPECT_EQ(files(), (std::vector<std::string>{"0001.png", "0001.txt", "0002.png", "0002.txt",
                                                 "final.png", "final.txt", "notes.txt"}));
    for (const std::string& name : users) {
        std::ifstream in(dir / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's " + name);
    }
}

// Reads a key and finishes, the two moments at which the other tests get a file, and expects that
// not even the folder appears.
TEST_F(Snapshots, NoFolderNoFiles) {
    startHeadless("a");
    console::readKey();
    platform::host().finish(0);
    EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
