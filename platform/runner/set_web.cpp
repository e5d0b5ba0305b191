// A web build: the page.
#include <array>

#include "platform/runner/backends.h"

namespace platform {

namespace {

const std::array table{webRow};
[[maybe_unused]] const bool handedOver = setBackends(table);

}  // namespace

}  // namespace platform
