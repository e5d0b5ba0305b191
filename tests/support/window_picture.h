#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "child_process.h"
#include "palette.h"
#include "png_read.h"
#include "x_display.h"

namespace testsupport {

// How long a program in a window may take to start, and to show a screen: generous, because
// under the sanitizers, on busy cores, it starts and draws slowly.
constexpr std::chrono::seconds startLimit{30};
constexpr std::chrono::seconds screenLimit{30};

// A rectangle of the 640x200 picture, corners included.
struct PictureRect {
    int left, top, right, bottom;
};

// How a window of a screenshot shows a picture: at 4:3, as large as the window allows,
// centred, black around it.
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
    Comparison compare(const IndexedImage& picture) const;

    // The share of the window pixels that show `rect` of a 640x200 picture that are `colour`.
    double share(const PictureRect& rect, std::uint32_t colour) const;

private:
    const Screenshot& shot_;
    int x0_, y0_, width_, height_;  // the picture's place in the window
};

// Looks at `window` until what it shows satisfies `shows`, `program` has ended, or `limit`
// has passed; `last` keeps the last look that did not satisfy it.
bool watchWindow(XServer& x, unsigned long window, ChildProcess& program,
                 std::chrono::milliseconds limit,
                 const std::function<bool(const WindowPicture&)>& shows, Screenshot& last);

}  // namespace testsupport
