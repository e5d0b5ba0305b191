// The font build step: converts the installed font data into the kit's linked fonts.
//   fontbuild OUTPUT.cpp HERSHEY_FOLDER CONSOLE_FONT

#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "platform/fonts/tool/bitmap_image.h"
#include "platform/fonts/tool/codepage.h"
#include "platform/fonts/tool/emit.h"
#include "platform/fonts/tool/faces.h"
#include "platform/fonts/tool/grid_design.h"
#include "platform/fonts/tool/hershey.h"
#include "platform/fonts/tool/psf.h"
#include "platform/fonts/tool/stroked_image.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontbuild OUTPUT.cpp HERSHEY_FOLDER CONSOLE_FONT\n");
        return 2;
    }
    try {
        const std::filesystem::path output = argv[1], hershey = argv[2], console = argv[3];
        std::vector<fontbuild::LinkedImage> images;
        for (const auto& face : fontbuild::strokedFaces()) {
            auto data = fontbuild::strokedFontData(
                face.grid ? fontbuild::gridCells(*face.grid)
                          : fontbuild::hersheyCells(face, fontbuild::readHershey(hershey / face.file)));
            if (face.smallSizes)
                data = fontbuild::pairedFontData(
                    face.smallUpTo, fontbuild::strokedFontData(fontbuild::gridCells(*face.smallSizes)),
                    data);
            images.push_back({face.symbol, fontbuild::fontImage(face.number, data)});
        }
        const auto bitmap =
            fontbuild::buildBitmapFont(fontbuild::readPsf(console), fontbuild::codePage437());
        fontbuild::writeSource(output, images, bitmap);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
