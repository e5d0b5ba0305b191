// Calls per second of outTextXY with the show's texts, fonts and sizes, on the headless
// host's VGA 640x200 screen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/graph/graph.h"

namespace {

using namespace graph;

// The static flag lets every benchmark case call this while the driver and fonts are registered
// and the screen opened just once. Registration comes before initGraph, and a failure at either
// stage aborts, so no timing is taken without a working screen.
void openScreen() {
    static bool open = false;
    if (open) return;
    registerBgiDriver(linked::egaVgaDriver());
    for (auto image : {linked::triplexFont(), linked::smallFont(), linked::sansSerifFont()})
        if (registerBgiFont(image) < 0) std::abort();
    int driver = vga, mode = vgaLo;
    initGraph(driver, mode, "");
    open = graphResult() == grOk;
    if (!open) std::abort();
}

// A charSize of 0 means the size comes from the multX/divX and multY/divY ratios: 3, 2, 5, 4 gives
// 1.5 times the width and 1.25 times the height. For other sizes the ratios are not used.
struct Case {
    int font, charSize, multX, divX, multY, divY;
    int x, y;
    const char* text;
};

// One line of each of the show's recurring styles.
constexpr Case cases[] = {
    {smallFont, 0, 3, 2, 5, 4, 262, 20, "Let's say that you order a laser printer"},
    {triplexFont, 2, 1, 1, 1, 1, 84, 16, "These are mathematically intensive operations !"},
    {sansSerifFont, 0, 11, 16, 9, 16, 42, 18, "Yea... but you can program a computer to do NORMAL"},
    {sansSerifFont, 0, 2, 1, 2, 3, 100, 30, "Lumenta"},
    {smallFont, 0, 3, 2, 3, 4, 564, 182, "ESC To"},
    {smallFont, 6, 1, 1, 1, 1, 156, 68, "What???  You have not finished yet."},
    {defaultFont, 1, 1, 1, 1, 1, 382, 26, "10 PRINT \"HAPPY BIRTHDAY TIM!\""},
};

// Colour, style and scale are set before the timed loop, so the figure covers outTextXY alone.
void outTextXYLine(benchmark::State& state) {
    openScreen();
    const Case& c = cases[state.range(0)];
    setWriteMode(copyPut);
    setColor(2);
    setTextStyle(c.font, horizDir, c.charSize);
    if (c.charSize == 0) setUserCharSize(c.multX, c.divX, c.multY, c.divY);
    for (auto _ : state) outTextXY(c.x, c.y, c.text);
    state.SetLabel(c.text);
}
// DenseRange includes its upper bound, hence the minus one: seven cases run as 0 to 6.
BENCHMARK(outTextXYLine)->DenseRange(0, int(std::size(cases)) - 1);

}  // namespace

BENCHMARK_MAIN();
