// The kit's text: registered fonts, the text style, and drawing text at the current
// colour and write mode.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/graph/detail.h"
#include "platform/graph/font_layout.h"
#include "platform/graph/font_stroke.h"
#include "platform/graph/graph.h"
#include "platform/host/host.h"

namespace graph {

namespace {

using detail::CharScale;
using detail::StrokeFont;

constexpr int strokedFonts = 3;  // triplex, small, sans serif: 1..3
constexpr int highestFontNumber = 10;  // the kit's numbering; only 0..3 exist here

struct TextState {
    std::array<std::optional<StrokeFont>, strokedFonts + 1> fonts;  // by number; 0 unused
    TextSettings settings;
    CharScale user;  // used by stroked fonts at size 0
};

TextState& text() {
    static TextState state;
    return state;
}

const StrokeFont* currentStrokeFont() {
    const auto& t = text();
    if (t.settings.font < 1 || t.settings.font > strokedFonts) return nullptr;
    const auto& font = t.fonts[std::size_t(t.settings.font)];
    return font ? &*font : nullptr;
}

CharScale currentScale() {
    const auto& t = text();
    return t.settings.charSize == 0 ? t.user : detail::sizeScale(t.settings.charSize);
}

class KitSink final : public detail::TextSink {
public:
    explicit KitSink(int color) : color_(color) {}
    void line(int x1, int y1, int x2, int y2) override {
        detail::strokeLine(x1, y1, x2, y2, color_);
    }

private:
    int color_;
};

detail::TextBox currentBox(std::string_view cp437) {
    if (const auto* font = currentStrokeFont())
        return detail::strokeTextBox(*font, cp437, currentScale());
    return detail::bitmapTextBox(cp437, text().settings.charSize);
}

void drawText(int x, int y, std::string_view cp437) {
    if (!detail::graphicsOpen()) {
        detail::setResult(grNoInitGraph);
        return;
    }
    platform::host().textDrawn(cp437);
    KitSink sink(detail::currentColor());
    const bool vertical = text().settings.direction == vertDir;
    if (const auto* font = currentStrokeFont())
        detail::strokeText(*font, cp437, x, y, currentScale(), vertical, sink);
    else
        detail::bitmapText(cp437, x, y, text().settings.charSize, vertical, sink);
}

}  // namespace

int registerBgiFont(std::span<const std::uint8_t> image) {
    const int number = detail::validateImage(image, "LFNT", grInvalidFont);
    if (number < 0) return number;
    if (number < 1 || number > strokedFonts) {
        detail::setResult(grInvalidFontNum);
        return grInvalidFontNum;
    }
    auto font = StrokeFont::parse(detail::imageData(image));
    if (!font) {
        detail::setResult(grInvalidFont);
        return grInvalidFont;
    }
    text().fonts[std::size_t(number)] = std::move(font);
    return number;
}

void setTextStyle(int font, int direction, int charSize) {
    auto& s = text().settings;
    if (direction != horizDir && direction != vertDir) detail::setResult(grError);
    s.direction = direction == vertDir ? vertDir : horizDir;
    s.charSize = charSize < 0 ? 1 : std::min(charSize, detail::maxCharSize);
    s.font = font;
    if (font != defaultFont && !currentStrokeFont()) {
        // Not a font we have: reported, and the text still shows, in the bitmap font.
        const bool numbered = font > defaultFont && font <= highestFontNumber;
        detail::setResult(numbered ? grFontNotFound : grInvalidFontNum);
        s.font = defaultFont;
    }
    if (s.font == defaultFont && s.charSize == 0) s.charSize = 1;  // it has no user size
}

void setUserCharSize(int multX, int divX, int multY, int divY) {
    if (divX <= 0 || divY <= 0 || multX < 0 || multY < 0) {
        detail::setResult(grError);  // the multipliers in force stay
        return;
    }
    text().user = {multX, divX, multY, divY};
}

TextSettings getTextSettings() { return text().settings; }

void outText(std::string_view cp437) {
    drawText(detail::currentX(), detail::currentY(), cp437);
    if (!detail::graphicsOpen()) return;
    const std::int64_t width = currentBox(cp437).width;
    auto move = [](int& cp, std::int64_t by) {
        cp = int(std::clamp<std::int64_t>(cp + by, INT32_MIN, INT32_MAX));
    };
    if (text().settings.direction == vertDir)
        move(detail::currentY(), -width);
    else
        move(detail::currentX(), width);
}

void outTextXY(int x, int y, std::string_view cp437) { drawText(x, y, cp437); }

int textWidth(std::string_view cp437) { return currentBox(cp437).width; }

int textHeight(std::string_view cp437) { return currentBox(cp437).height; }

namespace detail {

void resetText() {
    auto& t = text();
    t.settings = TextSettings{};
    t.user = CharScale{};
}

void forgetFonts() {
    for (auto& font : text().fonts) font.reset();
}

}  // namespace detail

}  // namespace graph
