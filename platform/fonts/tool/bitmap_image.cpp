/*
 * Lays the glyphs of a console font out in code page order, `height` bytes for each of 256 codes.
 * buildBitmapFont runs codePageGlyphs with the kit's glyph height and copies the result into its
 * fixed-size array.
 */
#include "platform/fonts/tool/bitmap_image.h"

#include <algorithm>
#include <stdexcept>
#include <string>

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

std::vector<std::uint8_t> codePageGlyphs(const ConsoleFont& font,
                                         const std::array<char32_t, 256>& codePage, int height) {
    if (font.height != height)
        throw std::runtime_error("console font: not an 8x" + std::to_string(height) + " font");
    std::vector<std::uint8_t> out(codePage.size() * std::size_t(height));
    // Starting at 1 leaves code 0 blank, whatever the font holds for it.
    for (std::size_t code = 1; code < codePage.size(); ++code) {
        auto found = font.glyphOf.find(codePage[code]);
        // The substitute is looked up only while the wanted character is missing, so a font that
        // has ► itself keeps its own.
        for (auto alt : alternates)
            if (found == font.glyphOf.end() && alt.wanted == codePage[code])
                found = font.glyphOf.find(alt.instead);
        if (found == font.glyphOf.end()) continue;
        const auto rows = font.glyph(found->second);
        // The slot starts at code * height: at height 8, code 65 fills bytes 520 to 527.
        std::copy(rows.begin(), rows.end(),
                  out.begin() + std::ptrdiff_t(code * std::size_t(height)));
    }
    return out;
}

BitmapFont buildBitmapFont(const ConsoleFont& font, const std::array<char32_t, 256>& codePage) {
    const auto glyphs = codePageGlyphs(font, codePage, int(fmt::bitmapGlyphBytes));
    BitmapFont out{};
    std::copy(glyphs.begin(), glyphs.end(), out.begin());
    return out;
}

}  // namespace fontbuild
