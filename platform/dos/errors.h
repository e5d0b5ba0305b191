#pragma once

#include <cstdint>

// Host errno values as the DOS error codes and I/O results they stand for.
namespace dos {

// What a missing name (ENOENT) means where the error came from.
enum class Missing : std::uint16_t { file = 2, path = 3 };

std::uint16_t fromErrno(int error, Missing missing = Missing::file);

// A read of an open file that the host failed: a disk that cannot give the data back (EIO)
// is refused access, the one refusal that the programs have words for naming the file; a
// medium or share gone is a drive not ready, as for any call.
std::uint16_t fromReadErrno(int error);

}  // namespace dos
