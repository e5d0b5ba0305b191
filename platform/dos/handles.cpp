/*
 * Looks up free slots and open files in the one handle table of the shared state.
 */
#include "platform/dos/handles.h"

namespace dos {

// The lowest free slot is not reserved: it stays free until the caller stores a file in it.
std::optional<Handle> freeHandle() {
    auto& handles = state().handles;
    for (std::size_t h = firstUserHandle; h < handles.size(); ++h)
        if (!handles[h]) return static_cast<Handle>(h);
    return std::nullopt;
}

OpenFile* openedFile(Handle handle) {
    auto& handles = state().handles;
    if (handle < firstUserHandle || handle >= handles.size() || !handles[handle]) return nullptr;
    return &*handles[handle];
}

// Compares device and inode, not names, so another hard link to an open file matches too.
bool isOpen(dev_t device, ino_t inode) {
    for (const auto& file : state().handles)
        if (file && file->device == device && file->inode == inode) return true;
    return false;
}

bool isBeingMade(dev_t dirDevice, ino_t dirInode, const std::string& name) {
    for (const auto& file : state().handles)
        if (file && file->replacing.takes(dirDevice, dirInode, name)) return true;
    return false;
}

// Only sets a flag, which closeFile later turns into Placing::discard.
void markFilesBeingMadeFailed() {
    for (auto& file : state().handles)
        if (file && file->replacing.pending()) file->failed = true;
}

void closeAllHandles() {
    for (auto& file : state().handles) file.reset();
}

}  // namespace dos
