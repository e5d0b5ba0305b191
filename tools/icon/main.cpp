// Writes the package's icon from the show's banknote: OUTDIR/SIZE.png for each size given,
// and OUTDIR/scalable.svg.
//   icon OUTDIR 48 64 128 256
#include <cstdio>
#include <exception>
#include <string>

#include "tools/icon/icon.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: icon OUTDIR SIZE...\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        const icon::Picture picture = icon::drawBanknote();
        for (int i = 2; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            if (size < 16 || size > 1024) throw std::invalid_argument(std::string("size ") + argv[i]);
            icon::writePng(dir / (std::to_string(size) + ".png"), picture, size);
        }
        icon::writeSvg(dir / "scalable.svg", picture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
