#pragma once

// The shell's own parts, for its tests.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace talven {

// Graphics start-up: one linked image and the name its failure message gives.
struct LinkedImage {
    std::span<const std::uint8_t> (*image)();
    bool font;
    const char* name;
};
extern const LinkedImage linkedImages[8];
// Registers the images in order; the first one rejected ends the program (exit code 1).
void registerImages(std::span<const LinkedImage> images);
[[noreturn]] void fatalGraphError(std::string_view name);

// Sounds and the repaints the sirens make.
void sweepStep(std::int16_t i);
void warbleStep();
void revealPage();
void wipePage();
extern const graph::Point neckPolygon[5];
extern const graph::Point ledgePolygon[5];

// The title's signs and the stand.
void drawEqualsSign();
void drawDivideSign();
extern const graph::Point standPolygon[5];

}  // namespace talven
