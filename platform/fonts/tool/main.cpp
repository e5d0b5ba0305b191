// The font build step: converts the installed font data into the kit's linked fonts.
//   fontbuild OUTPUT.cpp TEXT_FONT_OUTPUT.cpp HERSHEY_FOLDER CONSOLE_FONT TEXT_CONSOLE_FONT
// CONSOLE_FONT is the 8x8 console font of the kit's font 0, TEXT_CONSOLE_FONT the 8x16 one in
// which a window shows the text page.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "platform/fonts/text_font.h"
#include "platform/fonts/tool/bitmap_image.h"
#include "platform/fonts/tool/codepage.h"
#include "platform/fonts/tool/emit.h"
#include "platform/fonts/tool/faces.h"
#include "platform/fonts/tool/grid_design.h"
#include "platform/fonts/tool/hershey.h"
#include "platform/fonts/tool/psf.h"
#include "platform/fonts/tool/stroked_image.h"

// The arguments are positional. Nothing is written until the stroked fonts and the 8x8 bitmap font
// are all built. Exit status 2 means a wrong argument count, 1 an exception, whose text goes to
// stderr, and 0 success.
int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: fontbuild OUTPUT.cpp TEXT_FONT_OUTPUT.cpp HERSHEY_FOLDER CONSOLE_FONT "
                     "TEXT_CONSOLE_FONT\n");
        return 2;
    }
    try {
        const std::filesystem::path output = argv[1], textOutput = argv[2], hershey = argv[3],
                                    console = argv[4], textConsole = argv[5];
        std::vector<fontbuild::LinkedImage> images;
        for (const auto& face : fontbuild::strokedFaces()) {
            // A face with a grid takes nothing from the Hershey folder, so its null file name
            // never reaches the path join. The small font is such a face.
            const auto cells = face.grid ? fontbuild::gridCells(*face.grid)
                                         : fontbuild::hersheyCells(
                                               face, fontbuild::readHershey(hershey / face.file));
            auto data = fontbuild::strokedFontData(cells);
            // The small design may lack glyphs, so it is filled up from the face's cells before
            // both become font data. With smallUpTo 8, triplex uses its small design up to 8/16,
            // half the design height.
            if (face.smallSizes) {
                const auto small =
                    fontbuild::completedFrom(fontbuild::gridCells(*face.smallSizes), cells);
                // The paired data is complete before the assignment replaces data, which is also
                // the large font read here.
                data = fontbuild::pairedFontData(face.smallUpTo, fontbuild::strokedFontData(small),
                                                 data);
            }
            images.push_back({face.symbol, fontbuild::fontImage(face.number, data)});
        }
        const auto bitmap =
            fontbuild::buildBitmapFont(fontbuild::readPsf(console), fontbuild::codePage437());
        // Images keep the order of strokedFaces.
        fontbuild::writeSource(output, images, bitmap);
        fontbuild::writeTextFontSource(
            textOutput,
            fontbuild::codePageGlyphs(fontbuild::readPsf(textConsole), fontbuild::codePage437(),
                                      platform::textfont::glyphHeight));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
