#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace dostest {

// The host path a descriptor stands for now, to compare with the tree's names (never opened).
inline std::optional<std::string> pathOfDescriptor(int fd) {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    if (ec) return std::nullopt;
    return path.string();
}

}  // namespace dostest
