#pragma once

namespace platform {

// Thrown by a routine that never returns; main catches it, closes the host and returns the code.
struct ProgramExit {
    int code = 0;
};

}  // namespace platform
