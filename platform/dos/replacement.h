#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/files/files.h"

// A file made by create (3Ch) takes its name only when it is closed: until then it is written
// under no name at all (or, where the host cannot do that, under a hidden one), in the
// directory of the name. So whatever the name held before (a file, a hard or symbolic link)
// is replaced, never written through, and a program that stops half-way, or a copy that
// failed, leaves the old file or nothing, never a part of the new one.
namespace dos {

// What the close does with the new file.
enum class Placing {
    replace,  // it takes the name, in place of what the name holds
    discard,  // it goes (a read, write or close failed on the way); the name keeps what it had
};

class Replacement {
public:
    // A new file in `dir` that will take `name`; `mode` as for open(2). 0, or a DOS error.
    static std::uint16_t make(files::Fd dir, std::string name, mode_t mode, files::Fd& file,
                              Replacement& out);

    Replacement() = default;
    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&& other) noexcept;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    // Not put in place: a hidden name goes again.
    ~Replacement();

    // Puts the file open as `file` under the name (once; an empty Replacement has nothing to
    // place). 0, or a DOS error: the name then keeps what it had.
    std::uint16_t commit(int file, Placing placing);

    // True until the file is placed (or was never to be).
    bool pending() const { return static_cast<bool>(dir_); }

    // True when this file is to take `name` in the directory (device, inode).
    bool takes(dev_t device, ino_t inode, const std::string& name) const;

private:
    void discard();

    files::Fd dir_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::string name_;
    files::Temporary hidden_;  // the file's name until it takes `name_`; unclaimed: it has none
};

}  // namespace dos
