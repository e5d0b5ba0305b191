#pragma once

#include <SDL.h>

// Private to the window host: the wait for the next event, on X11 made by the host itself.
// SDL's own wait has any event that arrives while it pumps send a wake-up to the window, over
// a second connection of its own; that request can reach the server after the window has
// gone at its close, and the X error it gets ends the program. Waiting here, SDL only pumps,
// and sends nothing.
namespace platform::window {

// Sleeps until the X connection that `window` is on has an event to read, or `timeoutMs`
// have passed (-1: for as long as it takes). False, at once, for a window not on X11.
bool waitForX(SDL_Window* window, int timeoutMs);

}  // namespace platform::window
