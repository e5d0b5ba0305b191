// Writes the package's icon from the show's banknote: OUTDIR/SIZE.png for each size given
// (OUTDIR/maskable-SIZE.png for maskable-SIZE, the form a launcher may cut to its shape), and
// OUTDIR/scalable.svg; or the sizes given built into the program, as C++.
//   icon OUTDIR 48 64 128 256 maskable-512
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
        std::vector<int> sizes, maskable;
        constexpr std::string_view maskablePrefix = "maskable-";
        for (int i = first; i < argc; ++i) {
            std::string_view arg = argv[i];
            const bool mask = !source && arg.starts_with(maskablePrefix);
            if (mask) arg.remove_prefix(maskablePrefix.size());
            const int size = std::stoi(std::string(arg));
            if (size < 16 || size > 1024)
                throw std::invalid_argument(std::string("size ") + argv[i]);
            (mask ? maskable : sizes).push_back(size);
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
        for (const int size : maskable)
            icon::writeMaskablePng(dir / ("maskable-" + std::to_string(size) + ".png"), picture,
                                   size);
        icon::writeSvg(dir / "scalable.svg", picture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
