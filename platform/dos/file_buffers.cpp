#include "platform/dos/file_buffers.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/state.h"

namespace dos {
namespace {

// As large as the host's own copy takes its steps.
constexpr std::size_t bufferSize = 256 * 1024;
// Space is reserved ahead in steps that double with the file, up to this, from the block that
// the first write needs: a small file takes one reservation of what it holds, and has nothing
// to give back at its close.
constexpr off_t largestStep = 8 * 1024 * 1024;
constexpr off_t block = 4096;

off_t roundUp(off_t n) { return (n + block - 1) / block * block; }

// Buffers of closed files kept for the next: a new one is zero-filled by its making, which
// costs more than the copy of a small file.
constexpr std::size_t sparesKept = 4;

void takeBuffer(FileBuffers& b) {
    if (b.data.size() == bufferSize) return;
    auto& spares = state().spareBuffers;
    if (spares.empty()) {
        b.data.resize(bufferSize);
        return;
    }
    b.data = std::move(spares.back());
    spares.pop_back();
}

void giveBack(FileBuffers& b) {
    auto& spares = state().spareBuffers;
    if (b.data.size() == bufferSize && spares.size() < sparesKept)
        spares.push_back(std::move(b.data));
    b.data = {};
}

bool diskFullError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Writes `size` bytes, as far as the disk takes them; -1 (errno) on another failure.
ssize_t writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = state().host.write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && diskFullError(errno)) break;  // a full disk is a short count, not an error
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

std::uint16_t flushBehind(FileBuffers& b, int fd) {
    if (b.failure) return fromErrno(b.failure);
    if (b.pending == 0) return ok;
    const ssize_t n = writeAll(fd, b.data.data(), b.pending);
    if (n < 0 || static_cast<std::size_t>(n) < b.pending) {
        // Counted as written already: the file is no longer what the program wrote.
        b.failure = n < 0 ? errno : ENOSPC;
        return fromErrno(b.failure);
    }
    b.hostAt += n;
    b.pending = 0;
    return ok;
}

// A write after a write behind failed: a full disk is a count of none, as at the write that
// met it; anything else is the host's error.
std::uint16_t afterFailure(const FileBuffers& b, std::size_t& count) {
    count = 0;
    return diskFullError(b.failure) ? std::uint16_t{ok} : fromErrno(b.failure);
}

// Where the disk cannot reserve space ahead (full, or not the filesystem's way): writes go
// straight to it, and a full disk shows there. Any other answer is a failing disk.
bool cannotReserve(int error) {
    return diskFullError(error) || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ||
           error == EINTR;
}

// True when `size` more bytes behind have their space on the disk; false with `b.failure`
// set when the disk failed the reservation.
bool reserveFor(FileBuffers& b, int fd, std::size_t size) {
    const off_t endAfter = b.hostAt + static_cast<off_t>(b.pending + size);
    if (endAfter <= b.reserved) return true;
    auto& reserve = state().host.reserve;
    const off_t step = std::min(b.reserved, largestStep);
    const off_t length = roundUp(std::max(step, endAfter - b.reserved));
    if (reserve(fd, b.reserved, length) == 0) {
        b.reserved += length;
        return true;
    }
    // Near a full disk, just what this write needs.
    if (diskFullError(errno) && reserve(fd, b.reserved, endAfter - b.reserved) == 0) {
        b.reserved = endAfter;
        return true;
    }
    if (!cannotReserve(errno)) b.failure = errno;
    return false;
}

}  // namespace

std::uint16_t settle(FileBuffers& b, int fd) {
    if (auto rc = flushBehind(b, fd); rc != ok) return rc;
    if (b.begin < b.end) {
        if (::lseek(fd, -static_cast<off_t>(b.end - b.begin), SEEK_CUR) < 0)
            return fromErrno(errno);
    }
    b.begin = b.end = 0;
    return ok;
}

std::uint16_t bufferedRead(FileBuffers& b, int fd, std::span<std::uint8_t> buffer,
                           std::size_t& count) {
    count = 0;
    if (auto rc = flushBehind(b, fd); rc != ok) return rc;
    if (buffer.empty()) return ok;
    if (b.end - b.begin < buffer.size()) {
        // Topped up until this read is served or the file ends, as one host read would be.
        takeBuffer(b);
        std::memmove(b.data.data(), b.data.data() + b.begin, b.end - b.begin);
        b.end -= b.begin;
        b.begin = 0;
        while (b.end < bufferSize) {
            const ssize_t n = state().host.read(fd, b.data.data() + b.end, bufferSize - b.end);
            if (n < 0 && errno == EINTR) continue;
            // A failure past what came first waits for the read that reaches it.
            if (n < 0 && b.end > 0) break;
            if (n < 0) return fromReadErrno(errno);
            if (n == 0) break;
            b.end += static_cast<std::size_t>(n);
        }
    }
    count = std::min(buffer.size(), b.end - b.begin);
    std::memcpy(buffer.data(), b.data.data() + b.begin, count);
    b.begin += count;
    return ok;
}

std::uint16_t bufferedWrite(FileBuffers& b, int fd, std::span<const std::uint8_t> buffer,
                            std::size_t& count) {
    count = 0;
    if (b.begin < b.end) {
        if (auto rc = settle(b, fd); rc != ok) return rc;
    }
    if (b.failure) return afterFailure(b, count);
    if (b.behind && !b.direct && !reserveFor(b, fd, buffer.size())) {
        if (b.failure) return fromErrno(b.failure);
        b.direct = true;
    }
    if (!b.behind || b.direct) {
        if (auto rc = flushBehind(b, fd); rc != ok) return rc;
        const ssize_t n = writeAll(fd, buffer.data(), buffer.size());
        if (n < 0) return fromErrno(errno);
        count = static_cast<std::size_t>(n);
        b.hostAt += n;
        return ok;
    }
    takeBuffer(b);
    std::size_t done = 0;
    while (done < buffer.size()) {
        const std::size_t n = std::min(buffer.size() - done, bufferSize - b.pending);
        std::memcpy(b.data.data() + b.pending, buffer.data() + done, n);
        b.pending += n;
        done += n;
        if (b.pending == bufferSize && flushBehind(b, fd) != ok) return afterFailure(b, count);
    }
    count = done;
    return ok;
}

std::uint16_t finish(FileBuffers& b, int fd) {
    const std::uint16_t rc = settle(b, fd);
    if (const off_t unused = roundUp(b.hostAt); b.reserved > unused) {
        // The whole blocks of it that nothing was written to: the disk gets them back.
        ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, unused, b.reserved - unused);
    }
    b.reserved = b.hostAt;
    giveBack(b);
    return rc;
}

}  // namespace dos
