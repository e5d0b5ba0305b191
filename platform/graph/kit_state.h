#pragma once

// Private to the kit: the process-wide state of the graphics kit, one struct that
// resetKit() puts back to its start values.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graph/font_layout.h"
#include "platform/graph/font_stroke.h"
#include "platform/graph/graph.h"
#include "platform/graph/modes.h"
#include "platform/host/host.h"

namespace graph {
class EraseObserver;  // graph_testing.h
}

namespace graph::detail {

constexpr int strokedFonts = 3;  // triplex, small, sans serif: 1..3

// The row widths of the last ellipse drawn with a screen's radii, row 0 (the middle) to
// ry, and -1 past the top.
struct EllipseWidths {
    std::int64_t rx = -1, ry = -1;
    std::vector<std::int64_t> widths;
};

struct Kit {
    int adapter = vga;  // what detection finds: the machine's adapter
    // Drivers known to initGraph, by driver number (1..10): their mode tables.
    std::array<std::optional<DriverModes>, maxDriver + 1> registered{};
    int result = grOk;
    bool noDisplay = false;  // the last initGraph found no display to open
    // How this machine runs without one. Optional, so that the kit's state is constant-initialised
    // with every standard library: an empty std::string is not, with clang and libstdc++.
    std::optional<std::string> noDisplayAdvice;
    std::optional<std::string> displayFailure;  // or found one, and what failed on it

    bool open = false;
    int driver = 0;
    int mode = 0;
    ModeInfo info{};
    std::uint8_t colourMask = 0;       // colours - 1: a pixel keeps these bits
    std::vector<std::uint8_t> pixels;  // width * height, row after row
    std::vector<std::uint32_t> palette;
    platform::Surface surface{};
    int textModeBefore = 0;  // the console mode to go back to

    int colour = 0;
    int fillPattern = solidFill;
    int fillColour = 0;
    int writeMode = copyPut;
    int cpX = 0, cpY = 0;

    std::vector<std::int64_t> crossings;  // scratch of fillPoly, kept to avoid reallocating
    EllipseWidths ellipseWidths;

    // Text: the registered stroked fonts by number (0 unused), the style, the user size of
    // stroked fonts at size 0, and the fonts worked out at the sizes used lately.
    std::array<std::optional<StrokeFont>, strokedFonts + 1> fonts{};
    TextSettings textSettings{};
    CharScale userSize{};
    ScaledFonts scaled{};

    // The observer a test set, null otherwise: an erasing operation costs one test of it.
    EraseObserver* eraseObserver = nullptr;
};

// The one state. A plain global (constant-initialised, so usable before main and without a
// guard on every access from the raster's inner paths).
// Initialised before any code runs, where the library can: the web build's libc++ (before
// 15) has no constant std::vector, and initialises it at start-up instead.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#define LUMENTA_KIT_CONSTINIT
#else
#define LUMENTA_KIT_CONSTINIT constinit
#endif
extern LUMENTA_KIT_CONSTINIT Kit kitState;
inline Kit& kit() { return kitState; }

void tellErased(int x1, int y1, int x2, int y2);
inline void noteErased(int x1, int y1, int x2, int y2) {
    if (kit().eraseObserver) [[unlikely]]
        tellErased(x1, y1, x2, y2);
}

}  // namespace graph::detail
