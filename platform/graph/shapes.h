#pragma once

// Private to the kit: outlines shared by the shapes.

#include <span>

#include "platform/graph/graph.h"
#include "platform/graph/kit_state.h"

namespace graph::detail {

// The segments from each point to the next in the current colour and write mode, every
// pixel once (a vertex shared by two segments is not drawn twice).
void polyline(Kit& k, std::span<const Point> points, bool closed);

}  // namespace graph::detail
