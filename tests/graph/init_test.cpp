// Drivers, registration, detection, initialisation, results and closing.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/graph/graph_testing.h"
#include "tests/graph/kit_fixture.h"

namespace {

using namespace graph;
using kittest::KitSetup;

// The linked images are read-only spans. The tests that damage an image do so on a copy from here,
// which leaves the original intact for the next case.
std::vector<std::uint8_t> copyOf(std::span<const std::uint8_t> s) { return {s.begin(), s.end()}; }

TEST_F(KitSetup, LinkedDriversRegisterUnderTheirNumbers) {
    // The fixture has registered these drivers already, so the kit is emptied first. A
    // registration returns the driver's number when it succeeds and a negative result code when it
    // fails. EGA and VGA share one image, which answers with ega.
    graph::resetKit();
    struct Case {
        std::span<const std::uint8_t> image;
        int number;
    };
    for (auto [image, number] :
         {Case{linked::cgaDriver(), cga}, Case{linked::egaVgaDriver(), ega},
          Case{linked::hercDriver(), hercMono}, Case{linked::attDriver(), att400},
          Case{linked::pc3270Driver(), pc3270}}) {
        EXPECT_EQ(registerBgiDriver(image), number);
        EXPECT_EQ(graphResult(), grOk);
    }
}

TEST_F(KitSetup, ACorruptedDriverImageIsRejected) {
    auto good = copyOf(linked::egaVgaDriver());
    struct Case {
        const char* what;
        std::size_t offset;  // byte changed; past the end: the image is cut there
        std::uint8_t value;
    };
    // Each case spoils one thing in an otherwise good image. The changed data byte leaves the
    // header as it was, so only the checksum can give it away, and the cut in the data leaves a
    // header that promises three bytes more than there are.
    const Case cases[] = {
        {"signature", 0, 'X'},
        {"number", 4, 0x33},
        {"length past the end", 9, 0x7F},
        {"checksum", 12, 0x00},
        {"a data byte", detail::imageHeaderSize + 5, 0xEE},
        {"cut inside the header", 7, 0},
        {"cut inside the data", good.size() - 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = good;
        // A cut shortens the image to the offset. Otherwise the byte at the offset is replaced,
        // and should it hold the wanted value already, it gets the next one, so that the image is
        // changed in every case.
        if (std::string_view(c.what).starts_with("cut"))
            image.resize(c.offset);
        else
            image[c.offset] = image[c.offset] == c.value ? std::uint8_t(c.value + 1) : c.value;
        EXPECT_EQ(registerBgiDriver(image), grInvalidDriver);
        EXPECT_EQ(graphResult(), grInvalidDriver);
        EXPECT_EQ(graphResult(), grOk);  // read once, then reset
    }
    EXPECT_EQ(registerBgiDriver({}), grInvalidDriver);
}

TEST_F(KitSetup, AFontImageIsNotADriver) {
    auto image = copyOf(linked::cgaDriver());
    // Only the signature changes. The checksum is taken over the data behind the header and still
    // agrees, so the refusal must come from the signature.
    std::copy_n("LFNT", 4, image.begin());
    EXPECT_EQ(registerBgiDriver(image), grInvalidDriver);
}

TEST_F(KitSetup, DetectionReportsTheAdapterAndItsHighestMode) {
    struct Case {
        int adapter, driver, mode;
    };
    // The adapter -2 stands for none present. Detection then puts the error code into the driver,
    // and the mode is not checked.
    const Case cases[] = {
        {cga, cga, 4},         {mcga, mcga, 5},       {ega, ega, 1},           {ega64, ega64, 1},
        {egaMono, egaMono, 3}, {ibm8514, ibm8514, 1}, {hercMono, hercMono, 0}, {att400, att400, 5},
        {vga, vga, 2},         {pc3270, pc3270, 0},   {-2, grNotDetected, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adapter);
        setAdapter(c.adapter);
        // No driver or mode has the number 99, so a value that detectGraph failed to set would
        // show.
        int driver = 99, mode = 99;
        detectGraph(driver, mode);
        EXPECT_EQ(driver, c.driver);
        if (c.driver > 0) {
            EXPECT_EQ(mode, c.mode);
        }
        EXPECT_EQ(graphResult(), c.driver > 0 ? grOk : grNotDetected);
    }
}

// Every mode at its resolution, colour count and 4:3 aspect ratio.
TEST_F(KitSetup, EveryModeOpensAtItsResolution) {
    struct Case {
        int driver, mode, width, height, maxColor, xasp;
    };
    // The horizontal aspect is 10000 * (4 * height) / (3 * width), rounded, which makes the
    // picture 4:3 on the display. For 640 by 200 that is 10000 * 800 / 1920, or 4167, and for 640
    // by 480 exactly 10000. The vertical aspect stays at 10000.
    const Case cases[] = {
        {cga, 0, 320, 200, 3, 8333},
        {cga, 3, 320, 200, 3, 8333},
        {cga, cgaHi, 640, 200, 1, 4167},
        {mcga, mcgaMed, 640, 200, 1, 4167},
        {mcga, 5, 640, 480, 1, 10000},
        {ega, egaLo, 640, 200, 15, 4167},
        {ega, 1, 640, 350, 15, 7292},
        {ega64, ega64Lo, 640, 200, 15, 4167},
        {ega64, 1, 640, 350, 3, 7292},
        {egaMono, egaMonoHi, 640, 350, 1, 7292},
        {hercMono, hercMonoHi, 720, 348, 1, 6444},
        {att400, 2, 320, 200, 3, 8333},
        {att400, att400Med, 640, 200, 1, 4167},
        {att400, 5, 640, 400, 1, 8333},
        {vga, vgaLo, 640, 200, 15, 4167},
        {vga, 1, 640, 350, 15, 7292},
        {vga, vgaHi, 640, 480, 15, 10000},
        {pc3270, pc3270Hi, 720, 350, 1, 6481},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driver << "/" << c.mode);
        // initGraph writes to both arguments, so it gets copies and the table keeps its values.
        int driver = c.driver, mode = c.mode;
        initGraph(driver, mode, "");
        ASSERT_EQ(graphResult(), grOk);
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(getMaxX(), c.width - 1);
        EXPECT_EQ(getMaxY(), c.height - 1);
        EXPECT_EQ(getMaxColor(), c.maxColor);
        int xasp = 0, yasp = 0;
        getAspectRatio(xasp, yasp);
        EXPECT_EQ(xasp, c.xasp);
        EXPECT_EQ(yasp, 10000);
        EXPECT_EQ(host->opened.width, c.width);
        EXPECT_EQ(host->opened.height, c.height);
        // The surface has one byte for each pixel, whatever the number of colours, and the palette
        // has one entry for each colour.
        EXPECT_EQ(host->opened.pixels.size(), std::size_t(c.width * c.height));
        EXPECT_EQ(host->opened.palette.size(), std::size_t(c.maxColor + 1));
        // The kit and the host must share the same pixels: drawing goes straight into the memory
        // the host was given, with no copy between them.
        EXPECT_EQ(graph::screenSurface()->pixels.data(), host->opened.pixels.data());
        closeGraph();
    }
}

TEST_F(KitSetup, PalettesOfColourAndTwoColourModes) {
    open(vga, vgaLo);
    // Entries are 0xRRGGBB. Colour 6 is the brown of the standard palette, with its green at half
    // strength, where the plain pattern would give the dark yellow 0xAAAA00.
    std::vector<std::uint32_t> p(host->opened.palette.begin(), host->opened.palette.end());
    EXPECT_EQ(p[0], 0x000000u);
    EXPECT_EQ(p[4], 0xAA0000u);
    EXPECT_EQ(p[6], 0xAA5500u);
    EXPECT_EQ(p[15], 0xFFFFFFu);
    closeGraph();
    open(hercMono, hercMonoHi);
    EXPECT_EQ(std::vector<std::uint32_t>(host->opened.palette.begin(), host->opened.palette.end()),
              (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
}

TEST_F(KitSetup, InitGraphSetsTheDefaultsAndAClearScreen) {
    // Nothing set before the mode opens may carry over into it. Each of these values differs from
    // the default checked below.
    setColor(3);
    setFillStyle(hatchFill, 2);
    setWriteMode(xorPut);
    moveTo(7, 8);
    open(cga, cgaHi);
    EXPECT_EQ(getColor(), 1);
    EXPECT_EQ(getFillSettings().pattern, solidFill);
    EXPECT_EQ(getFillSettings().color, 1);
    EXPECT_EQ(getX(), 0);
    EXPECT_EQ(getY(), 0);
    // In XOR mode the second line would put the pixel out again, as 1 XOR 1 is 0. A lit pixel
    // therefore shows that the write mode went back to copying.
    line(0, 0, 0, 0);
    line(0, 0, 0, 0);  // copy mode: still lit
    EXPECT_EQ(getPixel(0, 0), 1);
    EXPECT_EQ(getPixel(5, 5), 0);
}

TEST_F(KitSetup, DetectModeOpensTheAdaptersHighestMode) {
    setAdapter(ega);
    // With detect as the driver, the mode passed in does not count: both variables come back
    // holding what was chosen, here EGA's mode 1 with 350 rows.
    int driver = detect, mode = 0;
    initGraph(driver, mode, "");
    EXPECT_EQ(graphResult(), grOk);
    EXPECT_EQ(driver, ega);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(getMaxY(), 349);
}

TEST_F(KitSetup, FailuresOfInitGraph) {
    struct Case {
        const char* what;
        int adapter, driver, mode;
        bool display;
        int result;
    };
    // An absent display gives the same code as an absent adapter, and only the message tells them
    // apart. The 8514 driver is not among the linked ones, so it needs a file. VGA has modes 0 to
    // 2 and monochrome EGA only mode 3, so numbers on either side of a driver's range are tried.
    const Case cases[] = {
        {"no adapter, detect", -2, detect, 0, true, grNotDetected},
        {"no adapter, CGA asked", -2, cga, cgaHi, true, grNotDetected},
        {"no display", vga, vga, vgaLo, false, grNotDetected},
        {"8514 without its file", ibm8514, ibm8514, ibm8514Lo, true, grFileNotFound},
        {"mode the driver lacks", vga, vga, 3, true, grInvalidMode},
        {"EGA mono below its one mode", egaMono, egaMono, 0, true, grInvalidMode},
        {"negative mode", vga, vga, -1, true, grInvalidMode},
        {"driver number out of range", vga, 11, 0, true, grInvalidDriver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setAdapter(c.adapter);
        setNoDisplayAdvice("run it elsewhere");
        host->displayAvailable = c.display;
        int driver = c.driver, mode = c.mode;
        initGraph(driver, mode, "");
        EXPECT_EQ(graphResult(), c.result);
        // On failure the driver variable receives the error code, so a caller must set it again
        // before another attempt.
        EXPECT_EQ(driver, c.result);
        // Only a missing display gets the advice on how to have one.
        EXPECT_EQ(graphErrorMsg(c.result) == "No graphics display was found: run it elsewhere",
                  !c.display);
        EXPECT_EQ(graph::screenSurface(), nullptr);
        // Drawing without an open mode only records grNoInitGraph. Reading the result clears it,
        // so the second drawing call has to set it anew.
        line(0, 0, 10, 10);  // nothing to draw on: no effect, no crash
        EXPECT_EQ(graphResult(), grNoInitGraph);
        EXPECT_EQ(graphResult(), grOk);  // reading the result clears it
        putPixel(5, 5, 15);
        EXPECT_EQ(graphResult(), grNoInitGraph);
    }
}

TEST_F(KitSetup, AnUnregisteredDriverIsLookedForAsAFile) {
    graph::resetKit();  // nothing registered
    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto dir =
        std::filesystem::temp_directory_path() / ("lumenta-kit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Opening the stream empties an existing file, so each call replaces the driver written before
    // it.
    auto write = [&](const char* name, std::span<const std::uint8_t> bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // Driver and mode are taken by value: initGraph overwrites the driver when it fails, and this
    // way each attempt starts from the number the test names.
    auto tryOpen = [&](int drv, int m) {
        initGraph(drv, m, dir.string());
        return graphResult();
    };

    setAdapter(cga);
    EXPECT_EQ(tryOpen(cga, cgaHi), grFileNotFound);

    setAdapter(ibm8514);
    EXPECT_EQ(tryOpen(ibm8514, ibm8514Lo), grFileNotFound);
    // Flipping one bit of the last data byte leaves the header and the length right, so the file
    // is found but its checksum no longer fits.
    auto bad = copyOf(detail::ibm8514DriverImage());
    bad.back() ^= 1;
    write("ibm8514.bgi", bad);  // found whatever the case of its name
    EXPECT_EQ(tryOpen(ibm8514, ibm8514Lo), grInvalidDriver);
    // The image passes every check on its own contents. It is refused because its number is not
    // that of the driver asked for.
    write("ibm8514.bgi", linked::hercDriver());  // a valid image of another driver
    EXPECT_EQ(tryOpen(ibm8514, ibm8514Lo), grInvalidDriver);
    // A file that claims a mode larger than any adapter had: that mode is not available, the
    // one before it still is.
    auto huge = copyOf(detail::ibm8514DriverImage());
    // The offset skips the header, four bytes of description and the nine-byte record of mode 0,
    // and so lands on the record of mode 1. Its first four bytes are overwritten below.
    const std::size_t hiMode =
        detail::imageHeaderSize + 4 + 9;  // count, driver, first, n, then mode 0
    for (std::size_t i : {hiMode, hiMode + 1, hiMode + 2, hiMode + 3}) huge[i] = 0xFF;
    // The checksum has to be made right again, or the file would be refused as an invalid driver
    // before its modes counted.
    const std::uint32_t sum =
        detail::imageChecksum(std::span(huge).subspan(detail::imageHeaderSize));
    // The sum is stored in header bytes 10 to 13, lowest byte first: 0x12345678 would become 78 56
    // 34 12.
    for (int i = 0; i < 4; ++i) huge[10 + std::size_t(i)] = std::uint8_t(sum >> (8 * i));
    write("ibm8514.bgi", huge);
    EXPECT_EQ(tryOpen(ibm8514, ibm8514Lo + 1), grInvalidMode);
    graph::resetKit();
    EXPECT_EQ(tryOpen(ibm8514, ibm8514Lo), grOk);
    EXPECT_EQ(getMaxX(), 639);
    closeGraph();
    // Emptying the kit makes the next attempt read the file again, so the sound image written now
    // is the one opened, not a driver loaded earlier.
    graph::resetKit();
    write("ibm8514.bgi", detail::ibm8514DriverImage());
    EXPECT_EQ(tryOpen(ibm8514, ibm8514Lo), grOk);
    EXPECT_EQ(getMaxX(), 639);
    EXPECT_EQ(getMaxY(), 479);
    EXPECT_EQ(getMaxColor(), 255);
    std::filesystem::remove_all(dir);
}

TEST_F(KitSetup, The8514IsLookedForInTheCurrentFolderWithAnEmptyPath) {
    auto dir =
        std::filesystem::temp_directory_path() / ("lumenta-kit-cwd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end, before the temporary folder is removed. The checks between are EXPECTs, which let
    // the test run on to that point even when one fails.
    auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    setAdapter(ibm8514);
    int driver = ibm8514, mode = ibm8514Lo;
    initGraph(driver, mode, "");
    EXPECT_EQ(graphResult(), grFileNotFound);
    auto image = detail::ibm8514DriverImage();
    std::ofstream("IBM8514.BGI", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    // The failed attempt left its error code in the driver. The mode is still the one asked for.
    driver = ibm8514;
    initGraph(driver, mode, "");
    EXPECT_EQ(graphResult(), grOk);
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);
}

TEST_F(KitSetup, EveryCodeHasItsOwnMessage) {
    const int codes[] = {
        grOk,        grNoInitGraph, grNotDetected,    grFileNotFound,  grInvalidDriver, grNoLoadMem,
        grNoScanMem, grNoFloodMem,  grFontNotFound,   grNoFontMem,     grInvalidMode,   grError,
        grIOerror,   grInvalidFont, grInvalidFontNum, grInvalidVersion};
    std::set<std::string> seen;
    for (int c : codes) {
        std::string m = graphErrorMsg(c);
        EXPECT_FALSE(m.empty());
        // The insertion fails when the text is in the set already, so two codes with the same
        // message are caught.
        EXPECT_TRUE(seen.insert(m).second) << c << ": " << m;
    }
    // A number that is no result code still gets a text, and one that differs from all the others.
    EXPECT_TRUE(seen.insert(graphErrorMsg(-99)).second);
}

TEST_F(KitSetup, CloseGraphGoesBackToTheTextModeInForceBefore) {
    console::start(platform::textmode::mono);
    open(vga, vgaLo);
    // The mode to return to is the one in force when graphics opened. If closeGraph used the
    // latest text mode instead, it would come back to c40.
    console::textMode(platform::textmode::c40);  // what happens meanwhile does not count
    closeGraph();
    EXPECT_EQ(console::lastMode(), platform::textmode::mono);
    EXPECT_EQ(graph::screenSurface(), nullptr);
    EXPECT_EQ(host->closes, 1);
    open(cga, cgaHi);  // and graphics opens again afterwards
    // The host counts over the whole test: the first opening, then this one after the close.
    EXPECT_EQ(host->opens, 2);
}

}  // namespace
