#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/host.h"

namespace platform {

// The text snapshot of a screen: a line "mode M cursor X Y window L T R B attr AA" (screen
// columns and rows from 1, attribute in hexadecimal), the rows of characters as UTF-8, then
// the rows of attributes, two hexadecimal digits to a cell.
std::string textSnapshot(const TextScreen& screen);

// `host` with the snapshots of a run in `folder`: one at every key the program reads,
// numbered from 0001, and `final` at exit; a PNG of the graphics surface while one is open,
// else the text of `page`. The same for every host, since it stands in front of them.
std::unique_ptr<Host> withSnapshots(std::unique_ptr<Host> host, std::filesystem::path folder,
                                    const TextScreen& page);

}  // namespace platform
