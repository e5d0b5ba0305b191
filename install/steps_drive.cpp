// The destination drive: the drives found, a letter typed, its free space against what the
// series needs, and the user's confirmation.
#include <string>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace install {

namespace {
// Reads keys until a letter comes, answering Alt-Q on the way; every other key is dropped.
std::uint8_t readDriveLetter() {
    for (;;) {
        std::uint8_t key = console::readKey();
        if (key == 0) {
            answerExtendedKey();
        } else if (isLetter(key)) {
            return key;
        }
    }
}

// Reads keys until Y or N comes, answering Alt-Q on the way; true for Y.
bool readYesNo() {
    for (;;) {
        std::uint8_t key = console::readKey();
        if (key == 0) {
            answerExtendedKey();
        } else if (key == 'Y' || key == 'y' || key == 'N' || key == 'n') {
            console::writeChar(key);
            console::writeLn();
            return key == 'Y' || key == 'y';
        }
    }
}

void writeShortQuestion() {
    console::write("Drive on which to install ");
    console::write(seriesName);
    console::write(":  ");
}

// Sectors per cluster x bytes per sector x free clusters, in DOS's signed 32 bits; -1 for a
// drive that DOS rejects.
std::int32_t freeSpace(std::uint8_t drive) {
    dos::DiskFree free = dos::getDiskFree(drive);
    if (free.sectorsPerCluster == 0xFFFF) return -1;
    return static_cast<std::int32_t>(std::int64_t(free.sectorsPerCluster) * free.bytesPerSector *
                                     free.freeClusters);
}

void eraseLineAbove() {
    console::gotoXY(1, console::whereY() - 1);
    console::clrEol();
}
}  // namespace

char chooseDestinationDrive(std::uint8_t driveCount) {
    console::write("Drive options found:  ");
    for (int n = 1; n <= driveCount && n <= 26; ++n) {
        console::write("[");
        console::writeChar(static_cast<std::uint8_t>(driveLetters[n - 1]));
        console::write("] ");
    }
    console::writeLn();
    console::write("On which drive do you wish to install ");
    console::write(seriesName);
    console::write(":  ");

    for (;;) {
        std::uint8_t letter = readDriveLetter();
        console::writeChar(letter);
        console::writeLn();
        const char upper = upperCase(static_cast<char>(letter));
        const std::int32_t free = freeSpace(static_cast<std::uint8_t>(upper - 'A' + 1));

        if (free == -1) {
            console::textColor(colours::invalid);
            console::writeLn("This drive shows as INVALID!");
            console::write("Please re-check your choice...");
            console::delay(2500);
            // The re-check line, the INVALID line and the question with its letter go.
            console::textAttr(colours::cleared);
            console::gotoXY(1, console::whereY());
            console::clrEol();
            eraseLineAbove();
            eraseLineAbove();
            console::textColor(colours::prompt);
            writeShortQuestion();
            continue;
        }

        console::clrScr();
        console::write(seriesName);
        console::write(" needs ");
        console::textColor(colours::highlight);
        console::write(std::to_string(requiredFreeBytes));
        console::textColor(colours::prompt);
        console::writeLn(" bytes of memory.");
        console::textColor(colours::highlight);
        console::write(std::to_string(free));
        console::textColor(colours::prompt);
        console::write(" free bytes on [");
        console::writeChar(static_cast<std::uint8_t>(upper));
        console::writeLn(free < requiredFreeBytes ? "] are not enough."
                                                  : "] appear to be enough:  ");
        console::write("Is this choice O.K. (Y/N)? ");

        if (readYesNo()) {
            clearWorkArea();
            return static_cast<char>(letter);
        }
        console::textAttr(colours::cleared);
        console::clrScr();
        console::textColor(colours::prompt);
        writeShortQuestion();
    }
}

}  // namespace install
