/*
 * Installs a process-wide Xlib I/O error handler that never returns.
 */
#include "platform/host/window/lost_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace platform::window {
namespace {

int displayLost(::Display*) {
    static constexpr char message[] = "the connection to the display was lost\n";
    // Written straight to descriptor 2, since _exit flushes no stdio buffers.
    [[maybe_unused]] auto written = ::write(2, message, std::strlen(message));
    ::_exit(1);
}

}  // namespace

void endAtOnceWhenTheDisplayIsLost() { XSetIOErrorHandler(displayLost); }

}  // namespace platform::window
