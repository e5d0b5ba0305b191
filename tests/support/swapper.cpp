/*
 * Exchanges two paths in a loop on its own thread, counting the swaps that succeed.
 */
#include "swapper.h"

#include <fcntl.h>
#include <stdio.h>

namespace testsupport {

Swapper::Swapper(const std::filesystem::path& a, const std::filesystem::path& b)
    : thread_([this, a = a.string(), b = b.string()] {
          while (!stop_) {
              if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
                  ++swaps_;
              swaps_.notify_all();
          }
      }) {
    // Blocks while the count is 0, until the first swap has succeeded.
    swaps_.wait(0);
}

Swapper::~Swapper() {
    stop_ = true;
    thread_.join();
}

}  // namespace testsupport
