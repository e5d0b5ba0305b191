#pragma once

// For tests: the wall clock set to a source of their own.
#include <ctime>

namespace platform {

// The wall clock reads `source` from now on; nullptr puts the real time back.
void setWallTime(timespec (*source)());

}  // namespace platform
