#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/console/text_screen.h"

namespace platform {

// The text snapshot of a screen: a line "mode M cursor X Y window L T R B attr AA" (screen
// columns and rows from 1, attribute in hexadecimal), the rows of characters as UTF-8, then
// the rows of attributes, two hexadecimal digits to a cell.
std::string textSnapshot(const TextScreen& screen);

// The snapshots of a run, for any host: one at every key the program reads, numbered from
// 0001, and `final` at exit; a PNG of the graphics surface in graphics mode, else the text.
// Without a folder nothing is written.
class Snapshots {
public:
    explicit Snapshots(std::optional<std::filesystem::path> folder);

    void keyRead() { write(number(++count_)); }
    void finish() { write("final"); }
    int count() const { return count_; }

private:
    static std::string number(int n);
    void write(const std::string& name) const;

    std::optional<std::filesystem::path> folder_;
    int count_ = 0;
};

}  // namespace platform
