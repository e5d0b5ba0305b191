#pragma once

// The layers of the tree as a table, and the check of every include against it.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// One module: a folder, or with a trailing '/' every folder below it (tests/, bench/).
struct Layer {
    std::string_view module;
    std::string_view publicHeaders;  // what other modules may include of it, blank-separated
    std::string_view mayInclude;     // the modules it may include; "*": any but a backend
    bool test = false;               // a test or benchmark: may include *_testing.h headers
    // Headers (from the root, blank-separated) that the module's files may not reach through
    // any chain of includes: what its includes bring in, and what theirs bring in.
    std::string_view neverReaches = "";
};

// Every include in the .cpp and .h files under `root`'s `folders` that the table does not
// allow, as "file:line: why".
std::vector<std::string> violations(const std::filesystem::path& root,
                                    std::span<const std::string_view> folders,
                                    std::span<const Layer> table,
                                    std::span<const std::string_view> backends);

}  // namespace layers
