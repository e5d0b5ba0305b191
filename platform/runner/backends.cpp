/*
 * Keeps a view of the backend table that setBackends hands over and finds rows in it by name,
 * throwing std::logic_error on a miss.
 */
#include "platform/runner/backends.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

namespace {
// Does not own the rows: the table must outlive every lookup.
std::span<const Backend> linked;  // the program's set's table
}  // namespace

bool setBackends(std::span<const Backend> table) {
    linked = table;
    return true;
}

std::span<const Backend> backends() {
    if (linked.empty()) throw std::logic_error("this program was linked with no backends");
    return linked;
}

const Backend& backendNamed(std::string_view name) {
    const std::span<const Backend> table = backends();
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const Backend& b) { return b.name == name; });
    // front() has a row here, since backends() throws on an empty table.
    if (name.empty()) return table.front();
    if (it == table.end()) throw std::logic_error("no backend \"" + std::string(name) + "\"");
    return *it;
}

}  // namespace platform
