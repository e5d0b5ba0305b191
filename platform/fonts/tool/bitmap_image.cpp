#include "platform/fonts/tool/bitmap_image.h"

#include <algorithm>
#include <stdexcept>

namespace fontbuild {

namespace {

namespace fmt = graph::fontformat;

struct Alternate {
    char32_t wanted;
    char32_t instead;
};

// Console fonts name a few of the PC's arrows by their neighbours in Unicode.
constexpr Alternate alternates[] = {{U'►', U'▶'}, {U'◄', U'◀'}};

}  // namespace

BitmapFont buildBitmapFont(const ConsoleFont& font, const std::array<char32_t, 256>& codePage) {
    if (font.height != int(fmt::bitmapGlyphBytes))
        throw std::runtime_error("console font: not an 8x8 font");
    BitmapFont out{};
    for (std::size_t code = 1; code < codePage.size(); ++code) {
        auto found = font.glyphOf.find(codePage[code]);
        for (auto alt : alternates)
            if (found == font.glyphOf.end() && alt.wanted == codePage[code])
                found = font.glyphOf.find(alt.instead);
        if (found == font.glyphOf.end()) continue;
        const auto rows = font.glyph(found->second);
        std::copy(rows.begin(), rows.end(), out.begin() + code * fmt::bitmapGlyphBytes);
    }
    return out;
}

}  // namespace fontbuild
