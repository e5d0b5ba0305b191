// Writes the package's icon from the show's banknote: OUTDIR/SIZE.png for each size given,
// and OUTDIR/scalable.svg; or the sizes given built into the program, as C++.
//   icon OUTDIR 48 64 128 256
//   icon --source FILE.cpp 48 64 128
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "tools/icon/icon.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: icon OUTDIR SIZE...\n");
        return 2;
    }
    try {
        const bool source = std::string_view(argv[1]) == "--source";
        const int first = source ? 3 : 2;
        if (first > argc) throw std::invalid_argument("no file for the source");
        std::vector<int> sizes;
        for (int i = first; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            if (size < 16 || size > 1024)
                throw std::invalid_argument(std::string("size ") + argv[i]);
            sizes.push_back(size);
        }
        const icon::Picture picture = icon::drawBanknote();
        if (source) {
            icon::writeSource(argv[2], picture, sizes);
            return 0;
        }
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const int size : sizes)
            icon::writePng(dir / (std::to_string(size) + ".png"), picture, size);
        icon::writeSvg(dir / "scalable.svg", picture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
