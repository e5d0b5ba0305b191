// What a signal that ends the program takes care of before the program goes.
#include "platform/files/files.h"
#include "platform/host/tty/terminal_restore.h"
#include "platform/runner/inside.h"
#include "platform/speaker/speaker.h"

namespace platform {
namespace {

// The sound file first: its temporary becomes the file, then the rest go.
void cleanUpAtEndingSignal() noexcept {
    speaker::placeRecordingAtSignal();
    files::removeTemporaries();
}

}  // namespace

void armEndingCleanup() {
    terminal::setEndingHook(&cleanUpAtEndingSignal);
    terminal::armEndingHook();
}

}  // namespace platform
