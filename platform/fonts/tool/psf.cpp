/*
 * Reads a console font file into memory and splits it into glyph bitmaps and a map from Unicode
 * character to glyph index. readPsf hands the whole decompressed content to parsePsf, which works
 * on bytes alone. The header fixes the size of the bitmaps, and that size fixes where the table
 * starts, so the parts are checked and read in that order. Failures are thrown as
 * std::runtime_error.
 */
#include "platform/fonts/tool/psf.h"

#include <zlib.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace fontbuild {

namespace {

constexpr std::uint8_t magic0 = 0x36, magic1 = 0x04;
constexpr std::uint8_t mode512 = 0x01, modeHasTable = 0x02;
constexpr char16_t tableSeparator = 0xFFFF, sequenceStart = 0xFFFE;

std::vector<std::uint8_t> gunzip(const std::filesystem::path& file) {
    struct Closer {
        void operator()(gzFile f) const { gzclose(f); }
    };
    // The deleter closes the file on every exit, exceptions included, and is not run for a null
    // handle.
    std::unique_ptr<gzFile_s, Closer> in(gzopen(file.c_str(), "rb"));
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<std::uint8_t> data;
    std::array<std::uint8_t, 16384> chunk{};
    int n = 0;
    // gzread returns 0 at the end and a negative number on an error. Both stop the loop, so the
    // sign is tested after it.
    while ((n = gzread(in.get(), chunk.data(), chunk.size())) > 0)
        data.insert(data.end(), chunk.begin(), chunk.begin() + n);
    if (n < 0) throw std::runtime_error("cannot decompress " + file.string());
    return data;
}

}  // namespace

ConsoleFont parsePsf(std::span<const std::uint8_t> data) {
    if (data.size() < 4 || data[0] != magic0 || data[1] != magic1)
        throw std::runtime_error("console font: not a PSF1 font");
    const int mode = data[2];
    ConsoleFont font;
    font.height = data[3];
    const std::size_t count = (mode & mode512) ? 512 : 256;
    // An 8x16 font of 256 glyphs has 4096 bitmap bytes, so its table starts at byte 4100.
    const std::size_t glyphBytes = count * font.height;
    if (font.height == 0 || data.size() < 4 + glyphBytes)
        throw std::runtime_error("console font: truncated glyphs");
    if (!(mode & modeHasTable)) throw std::runtime_error("console font: no Unicode table");
    font.bitmaps.assign(data.begin() + 4, data.begin() + 4 + glyphBytes);

    // Per glyph: single characters, then optional sequences, then the separator. Only the
    // single characters name a glyph; sequences (combining forms) are skipped.
    std::size_t pos = 4 + glyphBytes;
    for (std::size_t g = 0; g < count; ++g) {
        bool inSequence = false;
        for (;;) {
            if (pos + 2 > data.size()) throw std::runtime_error("console font: truncated table");
            // Table entries are stored low byte first: 0x41 0x00 is U+0041.
            const auto u = char16_t(data[pos] | data[pos + 1] << 8);
            pos += 2;
            if (u == tableSeparator) break;
            // A sequence lasts until the glyph's separator. emplace keeps an existing entry, so a
            // character listed twice stays with the first glyph.
            if (u == sequenceStart)
                inSequence = true;
            else if (!inSequence)
                font.glyphOf.emplace(u, int(g));
        }
    }
    return font;
}

ConsoleFont readPsf(const std::filesystem::path& file) {
    const auto data = gunzip(file);  // gzread passes an uncompressed file through as is
    return parsePsf(data);
}

}  // namespace fontbuild
