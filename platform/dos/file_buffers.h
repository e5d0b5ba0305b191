#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// DOS's own buffers for a handle: reads ahead and writes behind in large host calls, while
// what the program sees stays what one host call per DOS call would give. A read returns the
// bytes a read of its size would; a write behind is counted only once the space for it is
// reserved on the host (so a full disk shows at the write that does not fit, as a short
// count), and where nothing can be reserved, writes go straight to the host.
namespace dos {

struct FileBuffers {
    bool behind = false;  // writes may wait (a file being created, seen by no one else)
    std::vector<std::uint8_t> data;
    std::size_t begin = 0, end = 0;  // read ahead and not taken yet: data[begin, end)
    std::size_t pending = 0;         // written behind: data[0, pending)
    off_t hostAt = 0;                // where the next host write of a file behind goes
    off_t reserved = 0;              // the file's space is reserved up to here
    bool direct = false;             // nothing more can be reserved: straight to the host
    int failure = 0;                 // errno of a write behind that failed, 0 if none
};

// As DOS reads and writes: 0 or a DOS error. A full disk is a short count.
std::uint16_t bufferedRead(FileBuffers& b, int fd, std::span<std::uint8_t> buffer,
                           std::size_t& count);
std::uint16_t bufferedWrite(FileBuffers& b, int fd, std::span<const std::uint8_t> buffer,
                            std::size_t& count);

// The host file exactly as the program left it: what waits written, what was read ahead given
// back (the host position where the program is). 0 or a DOS error.
std::uint16_t settle(FileBuffers& b, int fd);

// The end: settled, and the space reserved past the end given back. 0 or a DOS error.
std::uint16_t finish(FileBuffers& b, int fd);

}  // namespace dos
