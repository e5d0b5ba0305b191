#pragma once

namespace platform::window {

// ALSA writes every failed look for a sound card to standard error itself; a machine without
// one plays silently, so those lines are kept from the user's terminal. Call before the
// audio subsystem starts. Does nothing where ALSA is not installed.
void quietAlsa();

}  // namespace platform::window
