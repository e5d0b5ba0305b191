#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/state.h"

// The handle table: DOS's 20 handles, 0 to 4 taken by the predefined devices.
namespace dos {

std::optional<Handle> freeHandle();
OpenFile* openedFile(Handle handle);  // nullptr: not a handle of an open file
bool isOpen(dev_t device, ino_t inode);
// True when a file made by create, not closed yet, is to take `name` in the directory.
bool isBeingMade(dev_t dirDevice, ino_t dirInode, const std::string& name);
// Every file made by create and not closed yet keeps the old file at its name at its close.
void markFilesBeingMadeFailed();
void closeAllHandles();

}  // namespace dos
