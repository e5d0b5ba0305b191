#pragma once

// The kit's inside, for its tests: the image format and validation, the modes, the raster
// access of the text renderer, the stroked font decoder, the text layout,
// and the kit's state itself.

#include "platform/graph/detail.h"
#include "platform/graph/font_format.h"
#include "platform/graph/font_layout.h"
#include "platform/graph/font_stroke.h"
#include "platform/graph/graph.h"
#include "platform/graph/kit_state.h"
#include "platform/graph/modes.h"
