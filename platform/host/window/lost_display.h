#pragma once

namespace platform::window {

// When the X server goes away, Xlib ends the program from inside its error handler; the exit
// handlers would then close the window on the dead connection and wait on it for ever. This
// handler says what happened and ends the program at once instead.
void endAtOnceWhenTheDisplayIsLost();

}  // namespace platform::window
