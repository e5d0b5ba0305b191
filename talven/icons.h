#pragma once

#include <span>

#include "platform/runner/runner.h"

namespace talven {

// The lesson's icon for its window, in the sizes a desktop shows it at; drawn at build time
// from the same picture as the package's icon files.
std::span<const platform::Icon> windowIcons();

}  // namespace talven
