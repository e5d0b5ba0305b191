// Draws the kit's test sheet.
//   testsheet OUT.png    writes it as an indexed PNG
//   testsheet --window   shows it in a window until a key is pressed or the window closes
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/host/host.h"
#include "platform/host/png_writer.h"
#include "platform/host/program_exit.h"
#include "platform/host/settings.h"
#include "platform/host/window/window_host.h"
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

int showInWindow() {
    platform::setHost(platform::makeWindowHost(platform::settings()));
    int code = drawSheet();
    if (code == 0) {
        try {
            platform::host().waitInput();
        } catch (const platform::ProgramExit& e) {  // the window was closed
            code = e.code;
        }
    }
    platform::host().finish(code);
    platform::setHost(nullptr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: testsheet OUT.png | testsheet --window\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--window") == 0) return showInWindow();
    if (int code = drawSheet()) return code;
    try {
        platform::writeIndexedPng(argv[1], *platform::currentSurface());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "testsheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
