#pragma once

// The font build step's parts, for its tests: the sources it reads and the images it writes.

#include "platform/fonts/tool/bitmap_image.h"
#include "platform/fonts/tool/codepage.h"
#include "platform/fonts/tool/emit.h"
#include "platform/fonts/tool/faces.h"
#include "platform/fonts/tool/grid_design.h"
#include "platform/fonts/tool/hershey.h"
#include "platform/fonts/tool/psf.h"
#include "platform/fonts/tool/stroked_image.h"
