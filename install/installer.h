#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "install/bounded_string.h"
#include "platform/console/console.h"

// The series installer: one straight sequence of steps over the text console and the DOS
// services. Each step returns what it found, and the main routine hands it to the next.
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

// The series' files in the order of the copy, as install/series_files.txt lists them.
extern const std::span<const std::string_view> installFiles;

// The PC's sixteen colours by name, and the attribute of a foreground on a background.
using platform::Colour;
using namespace platform::colour;
constexpr std::uint8_t attribute(Colour fore, Colour back) {
    return static_cast<std::uint8_t>(back << 4 | fore);
}

// The installer's colours, by what they show on the screen.
namespace colours {
// Whole attributes, for textAttr.
constexpr std::uint8_t shade = attribute(lightGray, black);  // the background pattern
constexpr std::uint8_t cleared = attribute(black, black);    // the work area, what is erased
constexpr std::uint8_t greyBox =
    attribute(lightGray, lightGray);                          // version box, menu, cancel dialog
constexpr std::uint8_t greenPanel = attribute(black, green);  // welcome bars, directory panel
constexpr std::uint8_t greetingBox = attribute(blue, blue);
constexpr std::uint8_t copyPanel = attribute(magenta, lightGray);  // the frame round the copy lines
constexpr std::uint8_t menuHeading = attribute(lightCyan, black);
// Foregrounds, for textColor.
constexpr Colour prompt = lightCyan;  // the steps' questions and what they echo
constexpr Colour highlight = yellow;  // free-space figures, a menu item's letter, a typed path
constexpr Colour invalid = lightRed;  // a drive that is not there
constexpr Colour boxText = black;     // text in the version box and the green panel
constexpr Colour title = lightBlue;   // the series' name in the version box
constexpr Colour greeting = white;
constexpr Colour report = cyan;        // copy lines, the success summary, a dialogue again
constexpr Colour warning = magenta;    // the cancel dialog, the failure summary
constexpr Colour retyped = lightCyan;  // a path typed on after a Backspace
constexpr Colour markedItem = lightCyan, unmarkedItem = lightBlue;  // a menu item's words
// Backgrounds, for textBackground: a menu item's bar.
constexpr Colour markedBar = black, unmarkedBar = lightGray;
}  // namespace colours

// The keys the installer tells apart beyond the platform's: Alt-Q, its way out.
constexpr std::uint8_t altQ = platform::key::altScan('q');

constexpr bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The user's console at start, captured before anything is drawn and put back by
// restoreAndExit, and what the ending code tells. Tests reset it with `state = {}`.
struct State {
    std::uint16_t startMode = 3;
    std::uint8_t startAttr = 0x07;
    std::uint8_t startDrive = 0;
    std::uint16_t startX = 1, startY = 1;
    SavedScreen startScreen{};
    // A file of the source could not be copied (one the source lacks is not such a file).
    bool fileNotCopied = false;
};

// The ending code after a file could not be copied.
constexpr int fileNotCopiedCode = 4;
extern State state;

// Where the user started: what the welcome screen shows, and the drives found.
struct StartLocation {
    DrivePath currentDrive;
    std::uint8_t driveCount = 0;
    ShortPath currentPath;
};

// The answer to one asking of "O.K. (Y/N)?" about a directory.
enum class Confirmation {
    again,  // nothing settled (another key, a directory that could not be made): ask again
    done,   // the directory stands (made, found, or none wanted)
    retry,  // back to the directory menu
};

// The whole installer; ends through platform::endProgram.
void main();

// Frame: the user's console, the screen, the drive calls.
SavedScreen saveScreen();
void restoreScreen(const SavedScreen& screen);
void fillBackground(std::uint16_t mode);
std::uint8_t getCurrentDrive();
void setCurrentDrive(std::uint8_t drive);
[[noreturn]] void restoreAndExit();

// Cancel hot key.
void checkCancelKey();
// The dialog; returns only when the user goes on, else ends through restoreAndExit.
void confirmCancel();
// After the 0 of an extended key: reads its scan code, opens the dialog on Alt-Q and
// ignores every other extended key.
void answerExtendedKey();
// Waits until a key is available, then reads it through checkCancelKey.
void waitForKeyOrCancel();

// DOS version gate.
void checkDosVersion();

// Welcome screens.
StartLocation readStartLocation();
void showWelcome(const DrivePath& currentDrive, const ShortPath& currentPath);
void writeDate();
void writeGreeting();
void showIntro();
void clearWorkArea();

// Destination drive: the letter as typed.
char chooseDestinationDrive(std::uint8_t driveCount);

// Directory. The menu returns the item chosen, one of these (they number its rows).
namespace dirItem {
constexpr std::uint16_t ownDirectory = 1, defaultDirectory = 2, noDirectory = 3, quit = 4;
}
std::uint16_t showDirectoryMenu();
// The confirmed destination, or none when the user backs out for another directory pass.
std::optional<LongPath> prepareDestination(std::uint16_t dirChoice, char destDrive);
// The path typed, or none on Esc.
std::optional<ShortPath> enterPath();
ShortPath shortenPath(const ShortPath& path);
Confirmation confirmDirectory(const LongPath& destPath, std::uint16_t dirChoice);

// Source and copy.
ProgramDirectory programDirectory();
SourcePath locateSource();
// The entry as edited, from `entry` proposed.
ShortPath editSourcePath(ShortPath entry);
void copyAllFiles(const SourcePath& sourcePath, const LongPath& destPath);
// False when the copy failed; the failure is reported on the screen.
bool copyFile(const LongPath& sourceName, const LongPath& destName);
void reportIoError(std::uint16_t code, const LongPath& name);

// Summaries.
void showFailureSummary();
void showSuccessSummary();

// Writes `parts` from column 1 of window row `row`, with no line end: a text that fills the
// window's width exactly then keeps its one row and leaves no blank row behind it.
void writeRow(int row, std::initializer_list<std::string_view> parts);

}  // namespace install
