// Writes the software centre's screenshot: the lesson's title, drawn by the show's own
// routine, at 4:3 as a screen of WIDTH pixels shows it, each pixel the mode pixel under its
// centre; an indexed PNG in the kit's palette.
//   screenshot FILE WIDTH
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/machine/machine.h"
#include "platform/png/png_writer.h"
#include "talven/shell/shell.h"
#include "tools/offscreen/offscreen_host.h"

namespace {

void writeTitle(const std::string& file, int width) {
    std::optional<platform::Machine> machine;
    if (!tools::drawUntilKeyWait(machine, {talven::registerGraphics, talven::startGraphics,
                                           talven::setColourRoles, talven::showTitle}))
        throw std::runtime_error("the title did not wait for a key");
    const platform::Surface& mode = *graph::screenSurface();
    const int height = width * 3 / 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int from = (2 * y + 1) * mode.height / (2 * height);
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] =
                mode.pixels[static_cast<std::size_t>(from) * mode.width +
                            (2 * x + 1) * mode.width / (2 * width)];
    }
    platform::writeIndexedPng(file, {width, height, pixels, mode.palette});
    graph::closeGraph();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot FILE WIDTH\n");
        return 2;
    }
    try {
        const int width = std::stoi(argv[2]);
        if (width < 64 || width > 4096 || width % 4 != 0)
            throw std::invalid_argument(std::string("width ") + argv[2]);
        writeTitle(argv[1], width);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
