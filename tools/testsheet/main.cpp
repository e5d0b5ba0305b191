// Draws the kit's test sheet and writes it as an indexed PNG: testsheet OUT.png
#include <cstdio>
#include <exception>

#include "platform/host/host.h"
#include "platform/host/png_writer.h"
#include "tools/testsheet/sheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: testsheet OUT.png\n");
        return 2;
    }
    if (!testsheet::open()) {
        std::fprintf(stderr, "testsheet: the kit cannot open VGA 640x480\n");
        return 1;
    }
    testsheet::draw();
    try {
        platform::writeIndexedPng(argv[1], *platform::currentSurface());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "testsheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
