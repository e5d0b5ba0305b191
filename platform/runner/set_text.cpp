// A text program: the terminal on the desktop, or headless.
#include <array>

#include "platform/runner/backends.h"

namespace platform {

namespace {

const std::array table{terminalRow, headlessRow};
[[maybe_unused]] const bool handedOver = setBackends(table);

}  // namespace

}  // namespace platform
