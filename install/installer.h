#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "install/bounded_string.h"
#include "platform/console/console.h"

// The series installer: one straight sequence of steps over the text console and the DOS
// services. The steps hand their results on in the program-wide `state`.
namespace install {

// The 80x25 cells of the text page: character, attribute, row after row.
using SavedScreen = std::array<std::uint8_t, 4000>;

using DrivePath = BoundedString<3>;
using ShortPath = BoundedString<28>;
// The source path keeps room for the backslash that closes a full 28-character entry.
using SourcePath = BoundedString<29>;
using LongPath = BoundedString<128>;
using ProgramDirectory = BoundedString<67>;

constexpr std::string_view seriesName = "LUMENTA (series)";
constexpr std::string_view defaultDirectory = "LUMENTA";
constexpr std::string_view driveLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::int32_t requiredFreeBytes = 810000;
// The failure summary states its own figure; it is not derived from requiredFreeBytes.
constexpr int requiredFreeKilobytes = 810;

constexpr std::array<std::string_view, 18> installFiles = {
    "OUTLINE.DOC", "CHANGES.DOC", "MAILIN.FRM",  "CONTENTS.LST", "CATALOG.DOC", "FIRST.DOC",
    "FIRST.EXE",   "SIGNUP.DOC",  "SHARING.DOC", "SITEUSE.DOC",  "BOARDS.DOC",  "DEALERS.DOC",
    "TERMS.DOC",   "KESTRI.EXE",  "MIRODA.EXE",  "PELSKA.EXE",   "TALVEN.EXE",  "ORVANE.EXE",
};

// The keys the installer tells apart beyond the platform's: Alt-Q, its way out.
constexpr std::uint8_t altQ = platform::key::altScan('q');

constexpr bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Everything the installer keeps between its steps. Tests reset it with `state = {}`.
struct State {
    // The user's console at start, put back by restoreAndExit.
    std::uint16_t startMode = 3;
    std::uint8_t startAttr = 0x07;
    std::uint8_t startDrive = 0;
    std::uint16_t startX = 1, startY = 1;
    SavedScreen startScreen{};

    bool cancelAnswer = false;
    DrivePath currentDrive;
    ShortPath currentPath;
    std::uint8_t driveCount = 0;
    SourcePath sourcePath;
    char destDrive = 'C';
    std::uint16_t dirChoice = 1;
    LongPath destPath;
    bool retryDirectory = false;
    bool copyFailed = false;
};
extern State state;

// The whole installer; ends by throwing platform::ProgramExit.
void main();

// Frame: the user's console, the screen, the drive calls.
void saveScreen(SavedScreen& screen);
void restoreScreen(const SavedScreen& screen);
void fillBackground(std::uint16_t mode);
std::uint8_t getCurrentDrive();
void setCurrentDrive(std::uint8_t drive);
[[noreturn]] void restoreAndExit();

// Cancel hot key.
void checkCancelKey();
void confirmCancel(bool& answer);
// The steps' answer to Alt-Q: the dialog with `state.cancelAnswer`, and the end when it says so.
void offerCancel();
// After the 0 of an extended key: reads its scan code, offers the cancel on Alt-Q and
// ignores every other extended key.
void answerExtendedKey();
// Waits until a key is available, then reads it through checkCancelKey.
void waitForKeyOrCancel();

// DOS version gate.
void checkDosVersion();

// Welcome screens.
void readStartLocation(DrivePath& currentDrive, std::uint8_t& driveCount, ShortPath& currentPath);
void showWelcome(const DrivePath& currentDrive, const ShortPath& currentPath);
void writeDate();
void writeGreeting();
void showIntro();
void clearWorkArea();

// Destination drive.
void chooseDestinationDrive(std::uint8_t driveCount, char& destDrive);

// Directory.
void showDirectoryMenu(std::uint16_t& dirChoice);
void prepareDestination(std::uint16_t dirChoice, char destDrive, LongPath& destPath,
                        bool& retryDirectory);
void enterPath(ShortPath& buffer, bool& retryDirectory);
void shortenPath(ShortPath& path);
void confirmDirectory(bool& done, bool& retryDirectory, const LongPath& destPath,
                      std::uint16_t dirChoice);

// Source and copy.
ProgramDirectory programDirectory();
void locateSource(SourcePath& sourcePath);
void editSourcePath(ShortPath& entry);
void copyAllFiles(const SourcePath& sourcePath, const LongPath& destPath);
void copyFile(const LongPath& sourceName, const LongPath& destName, bool& copyFailed);
void reportIoError(std::uint16_t code, const LongPath& name);

// Summaries.
void showFailureSummary();
void showSuccessSummary();

// Writes `parts` from column 1 of window row `row`, with no line end: a text that fills the
// window's width exactly then keeps its one row and leaves no blank row behind it.
void writeRow(int row, std::initializer_list<std::string_view> parts);

}  // namespace install
