#pragma once

// The terminal host's inside, for its tests: where the page goes on a terminal of any size.

#include "platform/host/terminal/page_layout.h"
#include "platform/host/terminal/terminal_host.h"
