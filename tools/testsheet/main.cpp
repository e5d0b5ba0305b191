// Draws the kit's test sheet.
//   testsheet OUT.png    writes it as an indexed PNG
//   testsheet --window   shows it in a window until a key is pressed or the window closes
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/png/png_writer.h"
#include "platform/runner/runner.h"
#include "tools/offscreen/offscreen_host.h"
#include "tools/testsheet/sheet.h"

namespace {

int drawSheet() {
    if (testsheet::open()) {
        testsheet::draw();
        return 0;
    }
    std::fprintf(stderr, "testsheet: the kit cannot open VGA 640x480\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: testsheet OUT.png | testsheet --window\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--window") == 0)
        return platform::runProgram({platform::ProgramNeeds::Screen::graphics, "testsheet"}, [] {
            if (const int code = drawSheet()) platform::endProgram(code);
            console::waitForKey();
        });
    const platform::Machine machine(std::make_unique<tools::OffscreenHost<>>());
    if (int code = drawSheet()) return code;
    try {
        platform::writeIndexedPng(argv[1], *graph::screenSurface());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "testsheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
