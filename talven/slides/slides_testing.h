#pragma once

#include <cstdint>

// The starfield design's star records, open to the tests.
namespace talven::starfield {

constexpr int boxLeft = 316, boxTop = 2, boxRight = 634, boxBottom = 99;
constexpr int centreX = 475, centreY = 50;

struct Star {
    std::int16_t x = 0, y = 0;  // after a spawn and until the first move: dx and dy
    std::int16_t radius = 0;    // signed distance from the centre along the ray at spawn
    std::int16_t prevX = 0, prevY = 0;
    std::int16_t spawnX = 0, spawnY = 0;
    double angle = 0;
    std::int16_t step = 0;
};

// A fresh star at a random spawn pixel of the box.
void spawn(Star& star);
// A fresh star at the given spawn pixel.
void placeAt(Star& star, int spawnX, int spawnY);
// One step of a star in exclusive-or: its new pixel lit, its previous one put back; a star
// that leaves the box is removed and spawned afresh. `r` is the pixel-shape factor.
void move(Star& star, double r);

}  // namespace talven::starfield
