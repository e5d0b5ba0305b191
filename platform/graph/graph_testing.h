#pragma once

// The kit's inside, for its tests: the image format and validation, the modes, the raster
// access of the text renderer, the stroked font decoder, the text layout,
// the kit's state itself, and an observer of its erasing operations.

#include "platform/graph/detail.h"
#include "platform/graph/font_format.h"
#include "platform/graph/font_layout.h"
#include "platform/graph/font_stroke.h"
#include "platform/graph/graph.h"
#include "platform/graph/kit_state.h"
#include "platform/graph/modes.h"

namespace graph {

// For tests: told of each rectangle that an erasing operation paints over whole (bar,
// clearDevice, putImage in copy mode), in screen coordinates with x1 <= x2 and y1 <= y2,
// before clipping.
class EraseObserver {
public:
    virtual void erased(int x1, int y1, int x2, int y2) = 0;

protected:
    ~EraseObserver() = default;
};

// nullptr: none. The observer stays through resetKit.
void setEraseObserver(EraseObserver* observer);

}  // namespace graph
