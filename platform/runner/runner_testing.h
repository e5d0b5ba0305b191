#pragma once

// For tests: the runner's inside (its settings, the machine's start, the snapshots).
#include "platform/runner/inside.h"
