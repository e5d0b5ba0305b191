// The two ends of the installation: where the series is read from, and the copy of its
// eighteen files with every DOS error reported in words.
#include <array>
#include <initializer_list>
#include <string>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace install {

namespace {
// The source entry proposed to the user: the program directory without its closing backslash.
ShortPath proposedSource() {
    // The closing backslash goes because locateSource puts it back: a program run from "A:\" is
    // proposed as "A:", and one from "C:\SETUP\" as "C:\SETUP".
    ShortPath entry = programDirectory();
    if (entry.back() == '\\') entry.popBack();
    return entry;
}

// Makes the source current: its drive first when it names one, then its directory.
std::uint16_t changeToSource(const SourcePath& path) {
    std::string_view p = path;
    // A drive prefix needs at least two characters. Its letter becomes a number from 0, so "C:"
    // gives 2, the same numbering that getCurrentDrive answers with.
    if (p.size() >= 2 && p[1] == ':') {
        const auto drive = static_cast<std::uint8_t>(upperCase(p[0]) - 'A');
        dos::selectDisk(drive);
        // selectDisk is not asked for a result, so reading the current drive back is what shows
        // whether the drive exists.
        if (dos::getCurrentDrive() != drive) return dos::invalidDrive;
        if (p.size() == 2) return dos::ok;
    } else if (p.empty()) {
        return dos::ok;
    }
    // The drive had to be selected first, since in DOS a change to a directory on another drive
    // leaves the current drive as it was.
    return dos::changeDirectory(p);
}

// One error in words. The line on the screen is `before`, then the file's name if `named` is set,
// then `after`, so the spaces round the name belong to the two texts.
struct IoErrorLine {
    std::uint16_t code;
    std::string_view before;
    bool named;  // the file's name stands between `before` and `after`
    std::string_view after;
};
// reportIoError searches this table from the top. A code without a row here is shown as an
// undefined error, so a new DOS code needs its own row.
constexpr std::array<IoErrorLine, 13> ioErrorLines = {{
    {dos::fileNotFound, " File ", true, " not found!"},
    {dos::pathNotFound, " Path ", true, " not found!"},
    {dos::tooManyOpenFiles, " Too many open files!", false, ""},
    {dos::accessDenied, " Access to file ", true, " denied!"},
    {dos::invalidHandle, " File handle ", true, " invalid!"},
    {dos::invalidAccessCode, " File access code ", true, " invalid!"},
    {dos::endOfFile, " Passed End of File marker ", true, "!"},
    {dos::diskFull, " Disk Full!", false, ""},
    {dos::unassignedName, " Unassigned file name ", true, "!"},
    {dos::fileNotOpen, " Unopen File ", true, "!"},
    {dos::notOpenForInput, " File ", true, " not open for input!"},
    {dos::notOpenForOutput, " File ", true, " not open for output!"},
    {dos::writeProtected, " Disk is write-protected!", false, ""},
}};
}  // namespace

// Returns the directory part of the program's path in upper case with its closing separator kept:
// "c:\setup\install.exe" gives "C:\SETUP\". The result is empty when DOS is too old or the path
// holds neither a backslash nor a colon.
ProgramDirectory programDirectory() {
    // DOS places the program's own path behind its environment from version 3.0 on only.
    if (dos::getVersion().major < 3) return {};
    const std::string path = dos::programPath();
    const std::size_t end = path.find_last_of("\\:");
    if (end == std::string::npos) return {};
    ProgramDirectory directory;
    for (char c : std::string_view(path).substr(0, end + 1)) directory += upperCase(c);
    return directory;
}

// Asks until the entry can be made the current directory, which is the only test it gets. Success
// therefore also leaves the source drive and directory current. The path returned ends in a
// backslash, so that copyAllFiles can append a file name directly.
SourcePath locateSource() {
    SourcePath sourcePath;
    ShortPath entry = proposedSource();
    for (;;) {
        entry = editSourcePath(entry);
        sourcePath = entry;
        // A bare "D:" would mean whatever directory is current on that drive; with the backslash
        // it means the root.
        if (sourcePath.back() == ':') sourcePath += '\\';
        if (changeToSource(sourcePath) == dos::ok) break;

        // editSourcePath ends without a line end, so the cursor is still on the question's row.
        // The message replaces the question there, and after the key the row is wiped again for
        // the next asking.
        console::gotoXY(1, console::whereY());
        console::clrEol();
        console::write("Path not found!  Press any key...");
        waitForKeyOrCancel();
        console::gotoXY(1, console::whereY());
        console::clrEol();
        sourcePath.clear();
        entry = proposedSource();  // the rejected entry is not offered again
    }
    console::writeLn();
    // The result is built afresh from the entry: "D:\GAMES" becomes "D:\GAMES\", while an entry
    // that already ends in a backslash stays as it is.
    sourcePath = entry;
    if (sourcePath.back() != '\\') sourcePath += '\\';
    return sourcePath;
}

ShortPath editSourcePath(ShortPath entry) {
    console::write("Source drive is:  ");
    const int entryColumn = console::whereX();
    console::write(entry);
    // The cursor goes back to the proposal's first character, so that typing starts over it; Enter
    // pressed at once accepts the proposal whole.
    console::gotoXY(entryColumn, console::whereY());
    bool proposed = true;

    for (;;) {
        std::uint8_t key = console::readKey();
        if (key == 0) {
            answerExtendedKey();
        } else if (key == platform::key::backspace) {
            if (!entry.empty()) {
                console::gotoXY(console::whereX() - 1, console::whereY());
                console::clrEol();
                entry.popBack();
            }
        } else if (key == platform::key::enter) {
            return entry;
        } else if (key >= 32 && key <= 126) {
            if (proposed) {
                // The first character typed replaces the proposal.
                console::clrEol();
                entry.clear();
                proposed = false;
            }
            // Once the entry holds its 28 characters, further ones are neither shown nor stored.
            // The echo shows the key as typed, but the entry keeps it in upper case.
            if (!entry.full()) {
                console::writeChar(key);
                entry += upperCase(static_cast<char>(key));
            }
        }
    }
}

// Expects `destPath` without a closing backslash, "C:" or "C:\LUMENTA", because one is added
// before each file name.
void copyAllFiles(const SourcePath& sourcePath, const LongPath& destPath) {
    bool copyFailed = false;
    clearWorkArea();
    console::window(12, 6, 68, 17);
    console::textAttr(colours::copyPanel);
    console::clrScr();
    console::window(14, 7, 66, 16);
    console::textAttr(colours::cleared);
    console::clrScr();
    // The text window is 51 columns by 8 rows (15 to 65, 8 to 15). Both summaries write into it by
    // row number, and the failure summary uses all eight rows, so its size cannot change alone.
    console::window(15, 8, 65, 15);
    console::textColor(colours::report);

    for (std::string_view file : installFiles) {
        LongPath sourceName = sourcePath;
        sourceName += file;
        LongPath destName = destPath;
        destName += '\\';
        destName += file;
        // A failed file does not stop the run. The rest are still tried, and one failure is enough
        // for the failure summary.
        if (!copyFile(sourceName, destName)) copyFailed = true;
    }
    if (copyFailed)
        showFailureSummary();
    else
        showSuccessSummary();
}

namespace {

// A copy that went wrong: the error reported against `name` and the handles still open
// closed, in order. Answers copyFile's false.
bool failCopy(std::uint16_t code, const LongPath& name,
              std::initializer_list<dos::Handle> stillOpen) {
    reportIoError(code, name);
    // The list also tells the test below how far the copy got. A source that cannot be opened
    // comes with an empty list, while a destination that cannot be created comes with the source's
    // handle, so a "not found" there still counts as a failed copy.
    for (const dos::Handle h : stillOpen) dos::closeFile(h);
    // A file that the source lacks is the disk's matter; any other failure is the copy's.
    if (code != dos::fileNotFound || stillOpen.size() > 0) state.fileNotCopied = true;
    return false;
}

}  // namespace

// The source is opened before the destination is created, so a file missing from the source leaves
// no empty file behind. Every failure leaves through failCopy with just the handles open at that
// point.
bool copyFile(const LongPath& sourceName, const LongPath& destName) {
    dos::Handle source = 0, dest = 0;
    std::uint16_t result = dos::openFile(sourceName, 0, source);
    if (result != dos::ok) return failCopy(result, sourceName, {});
    result = dos::createFile(destName, 0, dest);
    if (result != dos::ok) return failCopy(result, destName, {source});
    console::write(" Copying ");
    console::write(sourceName);
    console::write(" to ");
    console::writeLn(destName);

    std::array<std::uint8_t, 2048> buffer;
    std::size_t read = 0;
    // A read of 0 bytes marks the end of the file. A file of 5000 bytes is read as 2048, 2048, 904
    // and then 0, and that last pass writes nothing.
    do {
        result = dos::readFile(source, buffer, read);
        if (result != dos::ok) return failCopy(result, sourceName, {source, dest});
        std::size_t written = 0;
        if (read > 0) result = dos::writeFile(dest, std::span(buffer.data(), read), written);
        // DOS reports a full disk as a short write without an error code, so the count has to be
        // compared and the code supplied here.
        if (result == dos::ok && written < read) result = dos::diskFull;
        if (result != dos::ok) return failCopy(result, destName, {source, dest});
    } while (read != 0);

    result = dos::closeFile(source);
    if (result != dos::ok) return failCopy(result, sourceName, {dest});
    result = dos::closeFile(dest);
    // Nothing is left to close: the source is closed already, and the destination is the handle
    // that just failed.
    if (result != dos::ok) return failCopy(result, destName, {});
    return true;
}

void reportIoError(std::uint16_t code, const LongPath& name) {
    for (const IoErrorLine& line : ioErrorLines) {
        if (line.code != code) continue;
        console::write(line.before);
        if (line.named) console::write(name);
        console::writeLn(line.after);
        return;
    }
    console::writeLn(" Undefined error!");
}

}  // namespace install
