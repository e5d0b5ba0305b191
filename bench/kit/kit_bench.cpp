// Calls per second of the kit's drawing operations, with the shapes and sizes the show uses,
// on a VGA 640x200 screen that nothing shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/graph/graph.h"
#include "tools/offscreen/offscreen_host.h"

namespace {

using namespace graph;

// The first benchmark to run sets up the screen, and later calls return at once. All benchmarks
// therefore share one screen along with its colour, fill, write mode and text style, so a setting
// left behind by one carries over into the next.
void openScreen() {
    static bool open = false;
    if (open) return;
    // Being static, the machine outlives this call, so the screen stays usable for the benchmarks
    // that follow.
    static platform::Machine machine(std::make_unique<tools::OffscreenHost<>>());
    registerBgiDriver(linked::egaVgaDriver());
    for (auto font : {linked::sansSerifFont(), linked::smallFont(), linked::triplexFont()})
        registerBgiFont(font);
    // The driver and fonts are registered by now, so the graphics start can find them.
    int driver = vga, mode = vgaLo;
    initGraph(driver, mode, "");
    open = graphResult() == grOk;
    // Stopping here keeps the benchmarks from timing calls on a screen that never started.
    if (!open) std::abort();
}

void lineDiagonal(benchmark::State& state) {
    openScreen();
    setWriteMode(copyPut);
    setColor(11);
    for (auto _ : state) line(4, 1, 635, 100);
}
BENCHMARK(lineDiagonal);

// Under XOR a second identical line restores the pixels of the first, so the picture alternates
// between two states.
void lineXorShort(benchmark::State& state) {  // the credits' wandering segments
    openScreen();
    setWriteMode(xorPut);
    setColor(15);
    for (auto _ : state) line(100, 60, 160, 90);
    // The write mode outlives this function, and the benchmarks below do not set it themselves, so
    // it goes back to plain copying.
    setWriteMode(copyPut);
}
BENCHMARK(lineXorShort);

// With both corners included, this covers 632 by 100 pixels, or 63,200 per call.
void barPage(benchmark::State& state) {  // eraseArea of the whole page
    openScreen();
    setFillStyle(solidFill, 15);
    for (auto _ : state) bar(4, 1, 635, 100);
}
BENCHMARK(barPage);

void barPatterned(benchmark::State& state) {
    openScreen();
    setFillStyle(hatchFill, 15);
    for (auto _ : state) bar(5, 101, 634, 107);
}
BENCHMARK(barPatterned);

void fillPolyNeck(benchmark::State& state) {
    openScreen();
    setFillStyle(wideDotFill, 15);
    setColor(0);
    // The first point is repeated at the end to close the outline.
    const Point neck[] = {{308, 160}, {38, 108}, {596, 108}, {332, 160}, {308, 160}};
    for (auto _ : state) fillPoly(neck);
}
BENCHMARK(fillPolyNeck);

void fillPolyBanknote(benchmark::State& state) {
    openScreen();
    setFillStyle(solidFill, 10);
    setColor(2);
    // The long edges bend inwards, which makes the shape concave: row 15 crosses the outline four
    // times and fills two separate spans, one at either end.
    const Point note[] = {{30, 10},  {80, 17},  {90, 20},  {98, 23},  {106, 20},
                          {116, 17}, {166, 10}, {166, 50}, {116, 43}, {106, 40},
                          {98, 37},  {90, 40},  {80, 43},  {30, 50},  {30, 10}};
    for (auto _ : state) fillPoly(note);
}
BENCHMARK(fillPolyBanknote);

void fillEllipseHead(benchmark::State& state) {  // the face's head
    openScreen();
    setFillStyle(solidFill, 5);
    setColor(5);
    for (auto _ : state) fillEllipse(100, 60, 60, 32);
}
BENCHMARK(fillEllipseHead);

void fillEllipseBall(benchmark::State& state) {  // the orbit's ball
    openScreen();
    setFillStyle(solidFill, 5);
    setColor(5);
    for (auto _ : state) fillEllipse(311, 56, 10, 4);
}
BENCHMARK(fillEllipseBall);

void ellipseArc(benchmark::State& state) {  // the banknote's arcs
    openScreen();
    setColor(2);
    // The end angle runs past 360 so that the arc can pass through zero: 240 to 480 sweeps 240
    // degrees and stops at 120.
    for (auto _ : state) ellipse(102, 30, 240, 480, 7, 7);
}
BENCHMARK(ellipseArc);

void putImageXorSprite(benchmark::State& state) {  // the orbit's 23x13 ball
    openScreen();
    // Both corners count: 300 to 322 gives 23 columns and 50 to 62 gives 13 rows. The buffer must
    // be sized from the same rectangle that getImage reads.
    std::vector<std::uint8_t> sprite(imageSize(300, 50, 322, 62));
    getImage(300, 50, 322, 62, sprite);
    for (auto _ : state) putImage(69, 64, sprite, xorPut);
}
BENCHMARK(putImageXorSprite);

void getImageDialog(benchmark::State& state) {  // the early-exit dialog's save
    openScreen();
    // Allocated once outside the loop, so the timing covers the capture of 348 by 70 pixels and
    // not the allocation.
    std::vector<std::uint8_t> saved(imageSize(146, 66, 493, 135));
    for (auto _ : state) getImage(146, 66, 493, 135, saved);
}
BENCHMARK(getImageDialog);

// One line of stroked text in each of the show's recurring styles.
struct TextCase {
    // A size of 0 selects the scale multX/divX by multY/divY; with another size the four factors
    // are not used.
    int font, size, multX, divX, multY, divY;
    const char* text;
};

void outTextXYStroked(benchmark::State& state, TextCase c) {
    openScreen();
    setColor(4);
    setTextStyle(c.font, horizDir, c.size);
    if (c.size == 0) setUserCharSize(c.multX, c.divX, c.multY, c.divY);
    for (auto _ : state) outTextXY(20, 30, c.text);
}
// Size 0 with 3, 2, 5, 4 stretches the font to 1.5 times its width and 1.25 times its height.
BENCHMARK_CAPTURE(outTextXYStroked, smallBody,
                  TextCase{smallFont, 0, 3, 2, 5, 4, "Make sure you ASK QUESTIONS."});
BENCHMARK_CAPTURE(outTextXYStroked, smallDialog,
                  TextCase{smallFont, 6, 1, 1, 1, 1, "What???  You have not finished yet."});
BENCHMARK_CAPTURE(outTextXYStroked, triplexHeadline,
                  TextCase{triplexFont, 2, 1, 1, 1, 1, "MATH IS HARD, RIGHT !?"});
BENCHMARK_CAPTURE(outTextXYStroked, sansTitle,
                  TextCase{sansSerifFont, 0, 2, 1, 2, 3, "Mathematics"});

void outTextXYBitmap(benchmark::State& state) {  // the programming slides' listings
    openScreen();
    setColor(0);
    setTextStyle(defaultFont, horizDir, 1);
    for (auto _ : state) outTextXY(360, 20, "10 PRINT \"HAPPY BIRTHDAY\"");
}
BENCHMARK(outTextXYBitmap);

// The cases of the comparison table: the same calls with the same arguments as there.
void circleR30(benchmark::State& state) {
    openScreen();
    setColor(14);
    for (auto _ : state) circle(320, 100, 30);
}
BENCHMARK(circleR30);

void arcHalf60x40(benchmark::State& state) {
    openScreen();
    setColor(14);
    for (auto _ : state) ellipse(320, 100, 0, 180, 60, 40);
}
BENCHMARK(arcHalf60x40);

// Cut off mid-word to make exactly 40 characters, so a time per call divided by 40 gives the time
// per character.
constexpr const char* fortyCharacters = "The quick brown fox jumps over a lazy do";

void outTextXYTriplex2(benchmark::State& state) {
    openScreen();
    setColor(4);
    setTextStyle(triplexFont, horizDir, 2);
    for (auto _ : state) outTextXY(10, 100, fortyCharacters);
}
BENCHMARK(outTextXYTriplex2);

void outTextXYSmallUser(benchmark::State& state) {
    openScreen();
    setColor(4);
    setTextStyle(smallFont, horizDir, 0);
    setUserCharSize(3, 2, 5, 4);
    for (auto _ : state) outTextXY(10, 100, fortyCharacters);
}
BENCHMARK(outTextXYSmallUser);

// Time per pixel (the "per item" figure), over 4096 points spread over the screen.
void putPixelRandom(benchmark::State& state) {
    openScreen();
    // The fixed seed yields the same points on every run, which keeps results comparable.
    std::mt19937 random(1);
    std::vector<Point> points(4096);
    for (auto& p : points) p = {int(random() % 640), int(random() % 200)};
    int colour = 0;
    for (auto _ : state) {
        for (const auto& p : points) putPixel(p.x, p.y, colour);
        // Cycles through colours 0 to 15, since 16 & 15 is 0, so consecutive passes write
        // different values.
        colour = (colour + 1) & 15;
    }
    // The rate flag multiplies 4096 by the iterations and divides by the time, and kInvert turns
    // pixels per second into seconds per pixel. A pass of 8.192 µs would show as 2 ns.
    state.counters["perPixel"] =
        benchmark::Counter(double(points.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(putPixelRandom);

}  // namespace

// This expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
