/*
 * Wraps a host so that a run leaves pictures of its screen in a folder: calls pass through to the
 * wrapped host, and each key read, as well as the finish, also writes a file. What is written
 * depends on whether graphics are open at that moment: a PNG of the surface if so, otherwise a
 * text dump of the console page. Both are read live through a pointer and a reference, so they
 * must outlive their use here. A file that cannot be written throws out of the call that asked for
 * it.
 */
#include "platform/runner/inside.h"

#include <cstdio>
#include <span>
#include <stdexcept>

#include "platform/png/png_writer.h"

namespace platform {

namespace {

// The mask keeps the value to one byte, so two digits and the terminator fill the buffer exactly:
// 7 gives "07".
std::string hex2(unsigned v) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xff);
    return buf;
}

}  // namespace

std::string textSnapshot(const TextScreen& s) {
    // Positions count from 0 in the screen and from 1 in the file: a window from 0,0 to 79,24
    // reads "window 1 1 80 25".
    std::string out = "mode " + textModeToken(s.mode) + " cursor " + std::to_string(s.cursorX + 1) +
                      " " + std::to_string(s.cursorY + 1) + " window " +
                      std::to_string(s.winLeft + 1) + " " + std::to_string(s.winTop + 1) + " " +
                      std::to_string(s.winRight + 1) + " " + std::to_string(s.winBottom + 1) +
                      " attr " + hex2(s.attr) + "\n";
    for (int y = 0; y < s.rows; ++y) {
        std::string row;
        for (int x = 0; x < s.columns; ++x) row += char(s.charAt(x, y));
        out += cp437::toUtf8(row) + "\n";
    }
    // Attributes follow the characters as a block of their own, two digits a cell with no
    // separator: 80 columns make a line of 160 digits.
    for (int y = 0; y < s.rows; ++y) {
        for (int x = 0; x < s.columns; ++x) out += hex2(s.attrAt(x, y));
        out += "\n";
    }
    return out;
}

namespace {

class SnapshotHost final : public Host {
public:
    SnapshotHost(std::unique_ptr<Host> host, files::Fd folder, std::filesystem::path shownAs,
                 const TextScreen& page)
        : host_(std::move(host)),
          folder_(std::move(folder)),
          shownAs_(std::move(shownAs)),
          page_(page) {}

    Clock& clock() override { return host_->clock(); }
    void poll() override { host_->poll(); }
    void waitInput() override { host_->waitInput(); }
    void waitUntil(Millis t) override { host_->waitUntil(t); }

    void keyRead() override {
        host_->keyRead();
        char number[16];
        // Counted up before use, so the first key gives "0001"; after 9999 the names simply grow a
        // digit.
        std::snprintf(number, sizeof number, "%04d", ++keysRead_);
        write(number);
    }

    bool openGraphics(const Surface& surface) override {
        // Kept only if the host did open: after a failed open the snapshots stay text.
        surface_ = host_->openGraphics(surface) ? &surface : nullptr;
        return surface_ != nullptr;
    }
    void closeGraphics() override {
        surface_ = nullptr;
        host_->closeGraphics();
    }
    std::string graphicsFailure() const override { return host_->graphicsFailure(); }

    void consoleOutput(std::string_view cp437) override { host_->consoleOutput(cp437); }
    void screenChanged() override { host_->screenChanged(); }
    void textDrawn(int x, int y, std::string_view cp437) override { host_->textDrawn(x, y, cp437); }

    // The final snapshot before the host puts its screen away; the host is finished even
    // when the snapshot cannot be written.
    void finish(int exitCode) override {
        try {
            write("final");
        } catch (...) {
            host_->finish(exitCode);
            // Passed on so that runOnHost can turn a good exit code into a failed one.
            throw;
        }
        host_->finish(exitCode);
    }

private:
    // Each snapshot is a new file put in its name's place beneath the folder's descriptor: a
    // link planted there is replaced, a FIFO or a device refused, never waited on.
    void write(const std::string& name) const {
        const std::string file = name + (surface_ ? ".png" : ".txt");
        try {
            if (surface_) {
                files::writeFile(folder_.get(), file, encodeIndexedPng(*surface_));
                return;
            }
            const std::string text = textSnapshot(page_);
            files::writeFile(
                folder_.get(), file,
                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        } catch (const std::exception& e) {
            // The folder's path serves only this message; the writing goes through the descriptor.
            throw std::runtime_error("LUMENTA_SNAPSHOTS: cannot write " +
                                     (shownAs_ / file).string() + " (" + e.what() + ")");
        }
    }

    std::unique_ptr<Host> host_;
    files::Fd folder_;
    std::filesystem::path shownAs_;  // the folder as the setting names it
    const TextScreen& page_;
    const Surface* surface_ = nullptr;  // while graphics are open
    int keysRead_ = 0;
};

}  // namespace

std::unique_ptr<Host> withSnapshots(std::unique_ptr<Host> host, files::Fd folder,
                                    std::filesystem::path shownAs, const TextScreen& page) {
    return std::make_unique<SnapshotHost>(std::move(host), std::move(folder), std::move(shownAs),
                                          page);
}

}  // namespace platform
