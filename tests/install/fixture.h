#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "own_mounts.h"
#include "platform/host/host.h"
#include "platform/runner/runner_testing.h"
#include "scripted_host.h"
#include "temp_folder.h"

namespace installtest {

namespace fs = std::filesystem;

// The exit code when a routine waits for a key and the test has pushed no more.
constexpr int keysUsedUp = 3;
// What run() answers when the routine returned instead of ending the program.
constexpr int returned = -1;

// The screens of an in-process run: as they were each time the program read a key, and as
// each delay began. Keys are pushed by the test; a key wait with none left ends the run.
struct Screens {
    std::vector<platform::TextScreen> atKeys;
    std::vector<platform::TextScreen> atDelays;
};

// A rectangle of screen cells, corners included (screen cells from 1).
struct Box {
    int left, top, right, bottom;
};

// One expected run of cells: text (code page 437) from (row, column) in one attribute.
struct Cell {
    int row, column;
    std::string text;
    std::uint8_t attr;
};

// A temporary folder, removed with what it holds.

void writeBytes(const fs::path& file, const std::string& bytes);
std::string readBytes(const fs::path& file);
// `size` bytes that differ from file to file and from block to block.
std::string patternBytes(std::size_t size, unsigned seed);

// The installer in-process: the console in a text mode, the DOS services over temporary
// drives A: (the source) and C: (the destination), the installer's state reset.
class InstallerTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"lumenta-install"};
    fs::path driveA, driveC;
    testsupport::ScriptedHost* host = nullptr;
    Screens screens;

    void SetUp() override;
    void TearDown() override;

    // Starts the stand-in PC again: a drive table, a DOS version, a text mode and a page.
    void startMachine(std::vector<dos::DriveSetup> drives, int dosMajor = 5, int dosMinor = 0);
    void startConsole(int mode, const platform::TextScreen* initial = nullptr);

    // Pushes the keys of a key script (the syntax of LUMENTA_KEYS, timings ignored).
    static void keys(std::string_view script);
    static void keys(const std::vector<platform::ScriptKey>& script);

    // Alt-Q answered Y must leave no trace: `routine`, run after `setup` with `script`, reads
    // the same screens at its other keys and ends the same way as with each "alt-q y" of the
    // script replaced by F1, a key that any-key prompts take and the other prompts ignore;
    // and at each Y the dialog was on the screen.
    void expectCancelChangesNothing(const std::function<void()>& setup,
                                    const std::function<void()>& routine, std::string_view script);
    // Runs a routine to its end: the exit code it ended the program with, or `returned`.
    static int run(const std::function<void()>& routine);

    static platform::TextScreen& screen();
    // `length` characters of screen row `row` from `column` (screen cells from 1).
    static std::string text(int row, int column, int length);
    static std::uint8_t attrAt(int row, int column);
    static void expectCells(const std::vector<Cell>& cells);
    // Every cell of the rectangle holds `ch` in `attr`.
    static void expectFill(int left, int top, int right, int bottom, std::uint8_t ch,
                           std::uint8_t attr);
    // Every cell of `outer` outside `inner` is a blank in `attr`: the frame of a box round
    // what it holds.
    static void expectFrame(Box outer, Box inner, std::uint8_t attr);
    // Cursor, window (screen cells) and attribute.
    // The rows of the current window, each without its trailing blanks.
    static std::vector<std::string> windowRows();
    // The lines written so far ("\r\n" ends a line), the last one unended.
    std::vector<std::string> writtenLines() const;
    static void expectConsole(int cursorX, int cursorY, int left, int top, int right, int bottom,
                              std::uint8_t attr);
};

// `length` characters of a screen's row `row` from `column` (screen cells from 1).
std::string textIn(const platform::TextScreen& screen, int row, int column, int length);

// The first difference between two console states (page, mode, cursor, window, attribute),
// or "" when they agree.
std::string screenDifference(const platform::TextScreen& a, const platform::TextScreen& b);

using testsupport::inOwnMounts;
using testsupport::mountTmpfs;
using testsupport::remountReadOnly;

}  // namespace installtest
