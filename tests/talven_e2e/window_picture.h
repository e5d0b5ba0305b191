#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "png_read.h"
#include "tests/window/xvfb.h"

namespace e2e {

// The kit's colour numbers as the window shows them.
inline constexpr std::array<std::uint32_t, 16> palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A rectangle of the 640x200 picture, corners included.
struct PictureRect {
    int left, top, right, bottom;
};

// How a window of a screenshot shows the 640x200 picture: at 4:3, as large as the window
// allows, centred, black around it.
class WindowPicture {
public:
    explicit WindowPicture(const Screenshot& window);

    struct Comparison {
        long mismatches = 0;   // window pixels in a colour the picture does not have there
        long lit = 0;          // window pixels that match a colour other than black
        std::string firstFew;  // where the first mismatches are, for a failure message
    };
    // Every pixel of the window against `picture` (colour numbers) shown at that scale. A
    // window pixel within half a window pixel of the edge of a picture pixel may show the
    // picture pixel on either side, as the rounding of the scaling decides.
    Comparison compare(const testsupport::IndexedImage& picture) const;

    // The share of the window pixels that show `rect` of the picture that are `colour`.
    double share(const PictureRect& rect, std::uint32_t colour) const;

private:
    const Screenshot& shot_;
    int x0_, y0_, width_, height_;  // the picture's place in the window
};

}  // namespace e2e
