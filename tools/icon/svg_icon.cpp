// The scalable icon: the same pixels as rectangles, one per run of a colour along a row, at
// the pixels' shape on a 4:3 screen.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/icon/icon.h"

namespace icon {

void writeSvg(const std::filesystem::path& file, const Picture& picture) {
    // These are in picture pixel widths, which the viewBox also uses, so nothing is scaled here. A
    // picture 22 wide and no taller as shown gives side 24 and left 1, and a run over x 3 to 5
    // becomes x="4" width="3".
    const auto [side, left, top] = squareAround(picture);

    // Rectangles are gathered by colour so that each fill is written once, on its group. They
    // don't overlap, so the order of the groups cannot change the picture.
    std::map<std::uint32_t, std::string> runsByColour;
    char buf[160];
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width;) {
            if (!picture.at(x, y)) {
                ++x;
                continue;
            }
            const std::uint32_t c = picture.colour(x, y);
            int end = x + 1;
            while (end < picture.width && picture.at(end, y) && picture.colour(end, y) == c) ++end;
            std::snprintf(buf, sizeof buf,
                          "<rect x=\"%g\" y=\"%.4g\" width=\"%d\" height=\"%.4g\"/>", left + x,
                          top + y * picture.pixelHeight, end - x, picture.pixelHeight);
            runsByColour[c] += buf;
            x = end;
        }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %.4g %.4g\" "
                  "shape-rendering=\"crispEdges\">\n",
                  side, side);
    out << buf;
    for (const auto& [colour, rects] : runsByColour) {
        // Six digits keep the leading zeros: 0x0000AA must come out as #0000AA.
        std::snprintf(buf, sizeof buf, "<g fill=\"#%06X\">", static_cast<unsigned>(colour));
        out << buf << rects << "</g>\n";
    }
    out << "</svg>\n";
    // A stream that failed to open or write ignores later output, so this one check catches an
    // earlier failure too.
    if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace icon
