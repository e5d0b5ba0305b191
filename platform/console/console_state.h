#pragma once

// Private to the console: the one struct that holds all its process-wide state.

#include "platform/console/keys.h"
#include "platform/console/text_screen.h"

namespace console::detail {

struct State {
    platform::TextScreen screen;
    platform::KeyQueue keys;
};

State& state();

}  // namespace console::detail
