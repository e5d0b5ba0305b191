#pragma once

#include <cstdint>
#include <span>

namespace platform {

// A square picture of the program for the desktop to show it by: size x size pixels,
// 0xAARRGGBB, row after row.
struct Icon {
    int size = 0;
    std::span<const std::uint32_t> pixels;
};

}  // namespace platform
