#pragma once

#include <cstdint>

// Host errno values as the DOS error codes and I/O results they stand for.
namespace dos {

// What a missing name (ENOENT) means where the error came from.
enum class Missing : std::uint16_t { file = 2, path = 3 };

std::uint16_t fromErrno(int error, Missing missing = Missing::file);

}  // namespace dos
