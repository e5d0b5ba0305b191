#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// Runs `body` in a child process with mount namespace of its own, where the test may mount
// small or read-only filesystems; returns what the body returned, or nullopt when this
// machine allows no such namespace.
std::optional<std::string> inOwnMounts(const std::function<std::string()>& body);
bool mountTmpfs(const std::filesystem::path& at, std::size_t bytes);
bool remountReadOnly(const std::filesystem::path& at);

}  // namespace testsupport
