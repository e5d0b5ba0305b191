// The test sheet, band by band: fill styles; lines and polygons; ellipses, arcs and circles;
// images and write modes; the fonts at several sizes.

#include "tools/testsheet/sheet.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graph/graph.h"

namespace testsheet {
namespace {

using namespace graph;

void label(int x, int y, const std::string& text) {
    setTextStyle(defaultFont, horizDir, 1);
    setColor(15);
    outTextXY(x, y, text);
}

void fillStyles() {
    label(4, 2, "Fill styles 0-11");
    for (int style = emptyFill; style <= closeDotFill; ++style) {
        int x = 4 + style * 52;
        label(x + 16, 14, std::to_string(style));
        setFillStyle(style, 1 + style);
        bar(x, 24, x + 47, 64);
        setColor(7);
        rectangle(x - 1, 23, x + 48, 65);
    }
}

void linesAndPolygons() {
    const int top = 72;
    label(4, top, "line, rectangle, drawPoly, fillPoly");
    // A fan of lines in every direction.
    for (int i = 0; i < 24; ++i) {
        double a = i * M_PI / 12;
        setColor(1 + i % 15);
        line(60, top + 62, 60 + int(std::lround(48 * std::cos(a))),
             top + 62 - int(std::lround(48 * std::sin(a))));
    }
    // Rectangles, nested, some given by their other corners.
    for (int i = 0; i < 5; ++i) {
        setColor(9 + i);
        if (i % 2)
            rectangle(220 - 8 * i, top + 110 - 8 * i, 120 + 8 * i, top + 14 + 8 * i);
        else
            rectangle(120 + 8 * i, top + 14 + 8 * i, 220 - 8 * i, top + 110 - 8 * i);
    }
    // A five-pointed star as one closed polyline.
    std::vector<Point> star;
    for (int i = 0; i <= 5; ++i) {
        double a = M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({290 + int(std::lround(45 * std::cos(a))),
                        top + 62 - int(std::lround(45 * std::sin(a)))});
    }
    setColor(14);
    drawPoly(star);
    // The show's banknote and neck, filled and outlined.
    const std::array<Point, 15> note{{{30, 10},
                                      {80, 17},
                                      {90, 20},
                                      {98, 23},
                                      {106, 20},
                                      {116, 17},
                                      {166, 10},
                                      {166, 50},
                                      {116, 43},
                                      {106, 40},
                                      {98, 37},
                                      {90, 40},
                                      {80, 43},
                                      {30, 50},
                                      {30, 10}}};
    std::vector<Point> moved;
    for (auto p : note) moved.push_back({p.x + 320, p.y + top + 10});
    setFillStyle(solidFill, 10);
    setColor(2);
    fillPoly(moved);
    moved.clear();
    const std::array<Point, 5> neck{{{308, 160}, {38, 108}, {596, 108}, {332, 160}, {308, 160}}};
    for (auto p : neck) moved.push_back({p.x / 4 + 480, p.y / 2 + top + 10});
    setFillStyle(wideDotFill, 15);
    setColor(12);
    fillPoly(moved);
    // Polygons of two points and one point.
    const std::array<Point, 2> two{{{500, top + 90}, {620, top + 110}}};
    const std::array<Point, 1> one{{{630, top + 90}}};
    setColor(11);
    fillPoly(two);
    fillPoly(one);
}

void ellipses() {
    const int top = 190;
    label(4, top, "ellipse arcs, fillEllipse, circle, putPixel");
    struct Arc {
        int start, end;
    };
    const std::array<Arc, 7> arcs{
        {{0, 360}, {90, 270}, {270, 450}, {0, 180}, {60, 300}, {240, 480}, {4, 166}}};
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        int x = 30 + int(i) * 56;
        setColor(int(9 + i));
        ellipse(x, top + 40, arcs[i].start, arcs[i].end, 24, 16);
        ellipse(x, top + 40, arcs[i].start, arcs[i].end, 6, 6);
    }
    // Filled ellipses in a few styles, outlined in another colour.
    for (int i = 0; i < 4; ++i) {
        setFillStyle(i == 0 ? solidFill : hatchFill + i - 1, 3 + i);
        setColor(15 - i);
        fillEllipse(430 + i * 56, top + 40, 24, 12 + 3 * i);
    }
    // Circles round on the screen, and zero radii.
    for (int r = 4; r <= 31; r += 9) {
        setColor(r % 15 + 1);
        circle(60, top + 110, r);
    }
    setColor(15);
    circle(120, top + 110, 0);
    ellipse(140, top + 110, 0, 360, 10, 0);
    ellipse(170, top + 110, 0, 360, 0, 10);
    // A grid of single pixels in every colour.
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 6; ++k) putPixel(200 + c * 4, top + 90 + k * 4, c);
}

void imagesAndWriteModes() {
    const int top = 190;
    label(300, top + 70, "putImage copy xor or and not; XOR lines");
    // A small sprite: a ball on black.
    setFillStyle(solidFill, 0);
    bar(600, top + 100, 622, top + 112);
    setFillStyle(solidFill, 10);
    setColor(14);
    fillEllipse(611, top + 106, 10, 5);
    std::vector<std::uint8_t> sprite(imageSize(600, top + 100, 622, top + 112));
    getImage(600, top + 100, 622, top + 112, sprite);
    // Over a striped background, once in each operation.
    for (int op = copyPut; op <= notPut; ++op) {
        int x = 300 + op * 40;
        setFillStyle(interleaveFill, 6);
        bar(x, top + 84, x + 30, top + 124);
        putImage(x + 4, top + 96, sprite, op);
    }
    // XOR lines over a bar: the crossing point toggles back, a line drawn twice vanishes.
    setFillStyle(solidFill, 1);
    bar(520, top + 84, 590, top + 124);
    setWriteMode(xorPut);
    setColor(15);
    line(520, top + 84, 590, top + 124);
    line(520, top + 124, 590, top + 84);
    line(525, top + 104, 585, top + 104);
    line(525, top + 104, 585, top + 104);
    rectangle(530, top + 90, 580, top + 118);
    setWriteMode(copyPut);
}

void fonts() {
    const int top = 336;
    label(4, top, "fonts 0-3: a line at size 1, then sizes 2-4; user sizes");
    struct Face {
        int font;
        int rowHeight;
    };
    const std::array<Face, 4> faces{
        {{defaultFont, 32}, {triplexFont, 28}, {smallFont, 18}, {sansSerifFont, 30}}};
    int y = top + 10;
    for (const auto& face : faces) {
        int x = 4;
        setColor(face.font == defaultFont ? 15 : 10 + face.font);
        for (int size = 1; size <= 4; ++size) {
            setTextStyle(face.font, horizDir, size);
            std::string s = size == 1 ? "Sphinx of black quartz, judge my vow 0123456789"
                                      : "Ag" + std::to_string(size);
            outTextXY(x, y, s);
            x += textWidth(s) + 10;
        }
        y += face.rowHeight;
    }
    // The show's user sizes, and outText carrying on from the current position.
    setColor(15);
    setTextStyle(smallFont, horizDir, 0);
    setUserCharSize(3, 2, 5, 4);
    moveTo(4, y);
    outText("Small 3/2 x 5/4, ");
    setTextStyle(sansSerifFont, horizDir, 0);
    setUserCharSize(11, 16, 9, 16);
    outText("Sans 11/16 x 9/16, ");
    setTextStyle(triplexFont, horizDir, 0);
    setUserCharSize(5, 8, 3, 8);
    outText("Triplex 5/8 x 3/8 ");
    setTextStyle(defaultFont, horizDir, 1);
    outText("\xA8\x9C\xE1");  // code page 437: inverted question mark, pound, sharp s
}

}  // namespace

bool open() {
    for (auto image : {linked::cgaDriver(), linked::egaVgaDriver(), linked::hercDriver(),
                       linked::attDriver(), linked::pc3270Driver()})
        if (registerBgiDriver(image) < 0) return false;
    for (auto image : {linked::sansSerifFont(), linked::smallFont(), linked::triplexFont()})
        if (registerBgiFont(image) < 0) return false;
    int driver = vga, mode = vgaHi;
    initGraph(driver, mode, "");
    return graphResult() == grOk;
}

void draw() {
    fillStyles();
    linesAndPolygons();
    ellipses();
    imagesAndWriteModes();
    fonts();
}

}  // namespace testsheet
