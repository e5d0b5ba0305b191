/*
 * Saves what the machine shows to a folder: an indexed PNG while a graphics surface is set,
 * otherwise the console's page as UTF-8 text with its attributes in hex. The constructor makes the
 * folder, and each write picks the kind anew from the current surface. Without a folder both do
 * nothing.
 */
#include "platform/host/snapshots.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/host/host.h"
#include "platform/host/png_writer.h"
#include "platform/host/settings.h"

namespace platform {

namespace {

std::string hex2(unsigned v) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xff);
    return buf;
}

}  // namespace

std::string textSnapshot(const TextScreen& s) {
    // Cells are 0-based in the screen but written 1-based: the default window 0,0 to 79,24 reads
    // "1 1 80 25".
    std::string out = "mode " + textModeToken(s.mode) + " cursor " +
                      std::to_string(s.cursorX + 1) + " " + std::to_string(s.cursorY + 1) +
                      " window " + std::to_string(s.winLeft + 1) + " " +
                      std::to_string(s.winTop + 1) + " " + std::to_string(s.winRight + 1) +
                      " " + std::to_string(s.winBottom + 1) + " attr " + hex2(s.attr) + "\n";
    for (int y = 0; y < s.rows; ++y) {
        std::string row;
        for (int x = 0; x < s.columns; ++x) row += char(s.charAt(x, y));
        out += cp437::toUtf8(row) + "\n";
    }
    // The attributes follow as a second block, two hex digits a cell, so 80 columns give 160
    // characters a line.
    for (int y = 0; y < s.rows; ++y) {
        for (int x = 0; x < s.columns; ++x) out += hex2(s.attrAt(x, y));
        out += "\n";
    }
    return out;
}

Snapshots::Snapshots(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {
    if (!folder_) return;
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    // This test alone decides, so the error code from creating the folder can be ignored.
    if (!std::filesystem::is_directory(*folder_, ec))
        throw std::runtime_error("LUMENTA_SNAPSHOTS: cannot make the folder " +
                                 folder_->string());
}

std::string Snapshots::number(int n) {
    char buf[16];
    // Padding to four digits keeps names in order when sorted: 7 gives "0007".
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}

void Snapshots::write(const std::string& name) const {
    if (!folder_) return;
    const Surface* surface = currentSurface();
    const auto file = *folder_ / (name + (surface ? ".png" : ".txt"));
    // A snapshot of the other kind left by an earlier run would contradict this one.
    std::error_code ec;
    std::filesystem::remove(*folder_ / (name + (surface ? ".txt" : ".png")), ec);
    try {
        if (surface) {
            writeIndexedPng(file, *surface);
            return;
        }
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << textSnapshot(console::screen());
        // Flushing here brings out a failed open or a buffered write error, which the stream would
        // otherwise keep to itself.
        if (!f.flush()) throw std::runtime_error("cannot write " + file.string());
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("LUMENTA_SNAPSHOTS: ") + e.what());
    }
}

}  // namespace platform
