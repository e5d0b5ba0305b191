#pragma once

// The web host's inside, for its tests: the keyboard mapping, which is plain C++ and so runs
// in every build.

#include "platform/host/web/key_map.h"
