#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

namespace testsupport {

// Swaps two names with each other over and over (renameat2 with RENAME_EXCHANGE), from a
// thread of its own, until it goes. It has swapped once when the constructor returns.
class Swapper {
public:
    Swapper(const std::filesystem::path& a, const std::filesystem::path& b);
    ~Swapper();
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    int swaps() const { return swaps_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

}  // namespace testsupport
