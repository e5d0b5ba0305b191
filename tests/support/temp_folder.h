#pragma once

#include <filesystem>
#include <string_view>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with all it holds when the
// object goes, read-only folders a test left included.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
