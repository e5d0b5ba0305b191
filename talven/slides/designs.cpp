// The two animated designs: an orbit traced with trigonometry, and a starfield.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"
#include "talven/slides/slide_text.h"
#include "talven/slides/slides.h"
#include "talven/slides/slides_testing.h"

namespace talven {

namespace {

constexpr double pi = std::numbers::pi;

int rnd(double v) { return static_cast<int>(std::lround(v)); }

// Xasp / Yasp: how much taller than wide a pixel is, for the vertical radii and speeds.
double pixelShape() {
    int xasp = 0, yasp = 0;
    graph::getAspectRatio(xasp, yasp);
    return static_cast<double>(xasp) / yasp;
}

// --- orbit ---------------------------------------------------------------------------------

constexpr int orbitX = 150, orbitY = 50, orbitA = 80;
constexpr int traceColour = 12;  // light red on every adapter
constexpr int orbitStepMs = 50;

constexpr graph::Point planetHighlight[] = {
    {154, 48}, {155, 48}, {160, 50}, {161, 52}, {161, 53}, {160, 54}, {159, 54},
    {157, 54}, {156, 54}, {154, 53}, {153, 52}, {152, 51}, {152, 51}, {154, 48},
};
constexpr graph::Point ballHighlight[] = {
    {315, 54}, {316, 54}, {317, 55}, {318, 56}, {319, 58},
    {318, 59}, {316, 60}, {314, 58}, {315, 54},
};

struct Orbit {
    double r = 1;
    int b = 0;
    double theta = 0;
};

graph::Point orbitPosition(const Orbit& o, int i) {
    double t = i * pi / 180;
    int x0 = rnd(orbitA * std::cos(t));
    int y0 = rnd(o.b * std::sin(t));
    int xr = rnd(x0 * std::cos(o.theta) + y0 * std::sin(o.theta));
    int yr = rnd(y0 * std::cos(o.theta) / o.r - x0 * std::sin(o.theta));
    return {orbitX + xr, orbitY + yr};
}

void buildOrbitSprite(double r) {
    graph::setFillStyle(graph::solidFill, state.inkBlack);
    graph::bar(300, 50, 322, 62);
    // The sprite's colours are the wanted ones XORed with the page colour, so that putting it
    // with exclusive-or on the white page shows them and leaves the page around the ball.
    graph::setColor(state.inkLightGreen ^ state.inkWhite);
    graph::setFillStyle(graph::solidFill, state.inkLightGreen ^ state.inkWhite);
    graph::fillEllipse(311, 56, 10, rnd(10 * r));
    graph::setColor(state.inkWhite ^ state.inkWhite);
    graph::setFillStyle(graph::solidFill, state.inkWhite ^ state.inkWhite);
    graph::fillPoly(ballHighlight);
    state.orbitSprite.assign(graph::imageSize(300, 50, 322, 62), 0);
    graph::getImage(300, 50, 322, 62, state.orbitSprite);
}

}  // namespace

// --- starfield -------------------------------------------------------------------------------

namespace starfield {

void placeAt(Star& star, int spawnX, int spawnY) {
    star.step = 0;
    star.spawnX = static_cast<std::int16_t>(spawnX);
    star.spawnY = static_cast<std::int16_t>(spawnY);
    int dx = spawnX - centreX;
    int dy = centreY - spawnY;
    if (dx == 0) {
        star.angle = pi / 2;
        star.radius = static_cast<std::int16_t>(dy);
    } else {
        star.angle = std::atan(static_cast<double>(dy) / dx);
        star.radius = static_cast<std::int16_t>(rnd(dx / std::cos(star.angle)));
    }
    star.x = static_cast<std::int16_t>(dx);
    star.y = static_cast<std::int16_t>(dy);
}

void spawn(Star& star) {
    int spawnX = boxLeft + randomBelow(319);
    int spawnY = boxTop + randomBelow(98);
    placeAt(star, spawnX, spawnY);
}

static void plotStar(int x, int y) { graph::line(x, y, x, y); }

void move(Star& star, double r) {
    star.prevX = star.x;
    star.prevY = star.y;
    int s = star.step;
    bool rightOfCentre = star.spawnX >= centreX;
    double alongX = rightOfCentre ? star.radius + 3.0 * s : star.radius - 3.0 * s;
    double alongY = rightOfCentre ? star.radius + 3.0 * s * r : star.radius - 3.0 * s * r;
    star.x = static_cast<std::int16_t>(centreX + rnd(std::cos(star.angle) * alongX));
    star.y = static_cast<std::int16_t>(centreY - rnd(std::sin(star.angle) * alongY));
    plotStar(star.x, star.y);
    if (s != 0) plotStar(star.prevX, star.prevY);
    star.step = static_cast<std::int16_t>(s + 1);
    if (star.x < boxLeft || star.x > boxRight || star.y < boxTop || star.y > boxBottom) {
        plotStar(star.x, star.y);
        spawn(star);
    }
}

}  // namespace starfield

namespace {

constexpr int starCount = 20;
// The passes have no delay of their own; unpaced, today's machines would fling the stars
// across the box in a few milliseconds. 40 ms a pass (25 passes a second, 75 pixels a second
// along a ray) lets a star cross from the centre to the edge in about two seconds, the
// stream that the design showed on the machines it was drawn for.
constexpr int starPassMs = 40;

}  // namespace

void orbitDesign() {
    Orbit o;
    o.r = pixelShape();
    o.b = rnd(25 * o.r);
    o.theta = (pi / 4) * o.r;

    for (int i = 0; i <= 360; ++i) {
        graph::Point p = orbitPosition(o, i);
        graph::putPixel(p.x, p.y, traceColour);
    }

    graph::setColor(state.inkCyan);
    graph::setFillStyle(graph::solidFill, state.inkCyan);
    graph::fillEllipse(orbitX, orbitY, 16, rnd(16 * o.r));
    graph::setColor(state.inkWhite);
    graph::setFillStyle(graph::solidFill, state.inkWhite);
    graph::fillPoly(planetHighlight);

    buildOrbitSprite(o.r);
    graph::Point old{69, 64};
    graph::putImage(old.x, old.y, state.orbitSprite, graph::xorPut);
    graph::setFillStyle(graph::solidFill, state.inkWhite);
    graph::bar(300, 50, 322, 62);

    for (;;) {
        for (int i = 0; i <= 360; ++i) {
            if (console::keyPressed()) return;
            graph::Point p = orbitPosition(o, i);
            graph::putImage(old.x, old.y, state.orbitSprite, graph::xorPut);
            graph::Point next{p.x - 10, p.y - rnd(10 * o.r)};
            graph::putImage(next.x, next.y, state.orbitSprite, graph::xorPut);
            old = next;
            console::delay(orbitStepMs);
        }
    }
}

void starfieldDesign() {
    graph::setFillStyle(graph::emptyFill, state.inkBlack);
    graph::bar(starfield::boxLeft, starfield::boxTop, starfield::boxRight, starfield::boxBottom);
    randomize();
    graph::setWriteMode(graph::xorPut);
    graph::setColor(litInk(state.inkLightCyan));

    double r = pixelShape();
    starfield::Star stars[starCount];
    for (starfield::Star& star : stars) starfield::spawn(star);

    while (!console::keyPressed()) {
        for (starfield::Star& star : stars) starfield::move(star, r);
        console::delay(starPassMs);
    }
    waitKey();
    eraseArea(4, 1, 635, 100);
}

}  // namespace talven
