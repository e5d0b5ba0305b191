// The installer's driver and its text-screen frame: the user's console captured at start and
// put back at the end, and the background the steps draw on.
#include <algorithm>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/runner/runner.h"

namespace install {

State state;

void main() {
    // Step 1, the console and the critical-error answer, is done by the platform before us.
    // Everything the installer changes is captured before anything is drawn.
    state.startMode = static_cast<std::uint16_t>(console::lastMode());
    state.startAttr = console::textAttr();
    state.startDrive = getCurrentDrive();
    state.startX = static_cast<std::uint16_t>(console::whereX());
    state.startY = static_cast<std::uint16_t>(console::whereY());
    state.startScreen = saveScreen();

    fillBackground(state.startMode);
    checkDosVersion();
    const StartLocation start = readStartLocation();
    showWelcome(start.currentDrive, start.currentPath);
    showIntro();
    const SourcePath sourcePath = locateSource();
    const char destDrive = chooseDestinationDrive(start.driveCount);
    // Only the menu and the set-up are repeated, until a destination stands.
    std::optional<LongPath> destPath;
    do {
        const std::uint16_t dirChoice = showDirectoryMenu();
        destPath = prepareDestination(dirChoice, destDrive);
    } while (!destPath);
    copyAllFiles(sourcePath, *destPath);
    restoreAndExit();
}

// The console hands out the page of the current mode (the monochrome one in mode 7); a
// 40-column page is shorter than the 4000 bytes, and only what it has is copied.
SavedScreen saveScreen() {
    SavedScreen screen{};
    std::span<std::uint8_t> page = console::videoPage();
    std::size_t n = std::min(page.size(), screen.size());
    std::copy_n(page.begin(), n, screen.begin());
    return screen;
}

void restoreScreen(const SavedScreen& screen) {
    console::clrScr();
    std::span<std::uint8_t> page = console::videoPage();
    std::size_t n = std::min(page.size(), screen.size());
    std::copy_n(screen.begin(), n, page.begin());
    console::pageWritten();
}

void fillBackground(std::uint16_t mode) {
    if (mode != platform::textmode::mono) console::textMode(platform::textmode::c80);
    std::span<std::uint8_t> page = console::videoPage();
    for (std::size_t i = 0; i + 1 < page.size() && i < 4000; i += 2) {
        page[i] = 176;  // light shade
        page[i + 1] = colours::shade;
    }
    console::pageWritten();
}

std::uint8_t getCurrentDrive() { return dos::getCurrentDrive(); }

void setCurrentDrive(std::uint8_t drive) { dos::selectDisk(drive); }

void restoreAndExit() {
    console::textMode(state.startMode);
    console::textAttr(state.startAttr);
    setCurrentDrive(state.startDrive);
    console::clrScr();
    restoreScreen(state.startScreen);
    console::gotoXY(state.startX & 0xFF, state.startY & 0xFF);
    platform::endProgram(state.fileNotCopied ? fileNotCopiedCode : platform::exitcode::ended);
}

void writeRow(int row, std::initializer_list<std::string_view> parts) {
    console::gotoXY(1, row);
    for (std::string_view part : parts) console::write(part);
}

}  // namespace install
