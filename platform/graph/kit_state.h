#pragma once

// Private to the kit: the process-wide state of the graphics kit, one struct that
// resetKit() puts back to its start values.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/modes.h"
#include "platform/host/host.h"

namespace graph::detail {

struct Kit {
    int adapter = vga;                    // what detection finds: the machine's adapter
    // Drivers known to initGraph, by driver number (1..10): their mode tables.
    std::array<std::optional<DriverModes>, maxDriver + 1> registered{};
    int result = grOk;
    bool noDisplay = false;               // the last initGraph found no display to open

    bool open = false;
    int driver = 0;
    int mode = 0;
    ModeInfo info{};
    std::uint8_t colourMask = 0;          // colours - 1: a pixel keeps these bits
    std::vector<std::uint8_t> pixels;     // width * height, row after row
    std::vector<std::uint32_t> palette;
    platform::Surface surface{};
    int textModeBefore = 0;               // the console mode to go back to

    int colour = 0;
    int fillPattern = solidFill;
    int fillColour = 0;
    int writeMode = copyPut;
    int cpX = 0, cpY = 0;

    std::vector<std::int64_t> crossings;  // scratch of fillPoly, kept to avoid reallocating
};

Kit& kit();

}  // namespace graph::detail
