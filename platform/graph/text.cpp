// The kit's text: registered fonts, the text style, and drawing text at the current
// colour and write mode.

#include <algorithm>
#include <cstdint>

#include "platform/graph/detail.h"
#include "platform/graph/font_layout.h"
#include "platform/graph/graph.h"
#include "platform/graph/raster.h"
#include "platform/host/host.h"

namespace graph {

namespace {

using namespace detail;

// Keeps the registered stroked fonts and the text style, and draws and measures text with them.
// Drawing and measuring both ask currentStrokeFont for the font at the style's size and use the
// bitmap font when it has none, so the two choose the same font. Scaled fonts are kept between
// calls, so replacing or dropping a registered font also has to clear them with forget. Of the
// drawing calls here, only outText moves the current position.
constexpr int highestFontNumber = 10;  // the kit's numbering; only 0..3 exist here

// The stroked font of the current style; nothing for the bitmap font.
const StrokeFont* currentFont(const Kit& k) {
    const int number = k.textSettings.font;
    if (number < 1 || number > strokedFonts) return nullptr;
    const auto& font = k.fonts[std::size_t(number)];
    return font ? &*font : nullptr;
}

// The same, worked out at the style's size.
ScaledFont* currentStrokeFont(Kit& k) {
    const StrokeFont* font = currentFont(k);
    if (!font) return nullptr;
    const int size = k.textSettings.charSize;
    // Size 0 selects the multipliers given to setUserCharSize instead of a fixed scale.
    return &scaleFont(k.scaled, *font, size == 0 ? k.userSize : sizeScale(size));
}

TextBox currentBox(Kit& k, std::string_view cp437) {
    if (const auto* font = currentStrokeFont(k)) return strokeTextBox(*font, cp437);
    return bitmapTextBox(cp437, k.textSettings.charSize);
}

void drawText(Kit& k, int x, int y, std::string_view cp437) {
    if (!drawable(k)) return;
    platform::host().textDrawn(x, y, cp437);
    const bool vertical = k.textSettings.direction == vertDir;
    const std::uint8_t value = ink(k, k.colour);
    if (auto* font = currentStrokeFont(k))
        strokeText(k, *font, cp437, x, y, vertical, value, k.writeMode);
    else
        bitmapText(k, cp437, x, y, k.textSettings.charSize, vertical, value, k.writeMode);
}

}  // namespace

int registerBgiFont(std::span<const std::uint8_t> image) {
    const int number = validateImage(image, "LFNT", grInvalidFont);
    // Error codes are negative, so a number of 0 or more gets past this test and has its range
    // checked next.
    if (number < 0) return number;
    if (number < 1 || number > strokedFonts) {
        setResult(grInvalidFontNum);
        return grInvalidFontNum;
    }
    auto font = StrokeFont::parse(imageData(image));
    if (!font) {
        setResult(grInvalidFont);
        return grInvalidFont;
    }
    Kit& k = kit();
    // Reached only with a font that parsed, so a rejected image leaves the registered fonts and
    // the scaled ones alone.
    forget(k.scaled);
    k.fonts[std::size_t(number)] = std::move(font);
    return number;
}

void setTextStyle(int font, int direction, int charSize) {
    Kit& k = kit();
    auto& s = k.textSettings;
    // A bad direction is reported, but the rest of the style still takes effect, with horizontal
    // text.
    if (direction != horizDir && direction != vertDir) setResult(grError);
    s.direction = direction == vertDir ? vertDir : horizDir;
    // A negative size becomes 1 and a large one is capped, while 0 is kept to mean the user size.
    s.charSize = charSize < 0 ? 1 : std::min(charSize, maxCharSize);
    // Stored before the test below, because currentFont reads the number from the settings.
    s.font = font;
    if (font != defaultFont && !currentFont(k)) {
        // Not a font we have: reported, and the text still shows, in the bitmap font.
        const bool numbered = font > defaultFont && font <= highestFontNumber;
        // Font 7 is in the numbering but absent, so it gives grFontNotFound; font 11 gives
        // grInvalidFontNum.
        setResult(numbered ? grFontNotFound : grInvalidFontNum);
        s.font = defaultFont;
    }
    if (s.font == defaultFont && s.charSize == 0) s.charSize = 1;  // it has no user size
}

void setUserCharSize(int multX, int divX, int multY, int divY) {
    // A multiplier may be 0 but a divisor may not. One bad value rejects all four.
    if (divX <= 0 || divY <= 0 || multX < 0 || multY < 0) {
        setResult(grError);  // the multipliers in force stay
        return;
    }
    kit().userSize = {multX, divX, multY, divY};
}

TextSettings getTextSettings() { return kit().textSettings; }

void outText(std::string_view cp437) {
    Kit& k = kit();
    drawText(k, k.cpX, k.cpY, cp437);
    // drawText has already recorded the error of a closed kit, and the position must not move for
    // text that was not drawn.
    if (!k.open) return;
    const std::int64_t width = currentBox(k, cp437).width;
    auto move = [](int& cp, std::int64_t by) {
        // The sum is made in 64 bits and clamped, so a position near the end of the int range
        // stops there instead of overflowing.
        cp = int(std::clamp<std::int64_t>(cp + by, INT32_MIN, INT32_MAX));
    };
    // The width is the length along the writing direction. Vertical text runs upwards, so a width
    // of 40 takes y from 100 to 60.
    if (k.textSettings.direction == vertDir)
        move(k.cpY, -width);
    else
        move(k.cpX, width);
}

void outTextXY(int x, int y, std::string_view cp437) { drawText(kit(), x, y, cp437); }

int textWidth(std::string_view cp437) { return currentBox(kit(), cp437).width; }

int textHeight(std::string_view cp437) { return currentBox(kit(), cp437).height; }

namespace detail {

void resetText() {
    Kit& k = kit();
    // Runs on each successful initGraph, so a new mode starts with the default style while
    // registered fonts stay available.
    k.textSettings = TextSettings{};
    k.userSize = CharScale{};
}

void forgetFonts() {
    Kit& k = kit();
    forget(k.scaled);
    for (auto& font : k.fonts) font.reset();
}

}  // namespace detail

}  // namespace graph
