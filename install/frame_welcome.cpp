// Where the user started, the welcome screen with the date, the greeting box with the
// introduction, and the black work area that the following steps draw in.
#include <array>
#include <string>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace install {

namespace {
// Indexed by DOS's day of the week, where 0 is Sunday.
constexpr std::array<std::string_view, 7> dayNames = {
    "Sun., ", "Mon., ", "Tue., ", "Wed., ", "Thu., ", "Fri., ", "Sat., ",
};
constexpr std::array<std::string_view, 12> monthNames = {
    "Jan. ", "Feb. ", "Mar. ", "Apr. ", "May ",  "Jun. ",
    "Jul. ", "Aug. ", "Sep. ", "Oct. ", "Nov. ", "Dec. ",
};
constexpr std::uint8_t invalidDriveCode = 0x0F;
}  // namespace

// Builds the path as drive letter, ":\" and the directory DOS reports. If that query fails, the
// path stays at the root, and the drive is in either case its first three characters, such as
// "C:\".
StartLocation readStartLocation() {
    StartLocation start;
    std::string directory;
    dos::Result result = dos::getCurrentDirectory(0, directory);
    start.currentPath = std::string(1, driveLetters[getCurrentDrive() % 26]) + ":\\";
    if (!result.carry) start.currentPath += directory;
    start.currentDrive = start.currentPath.view().substr(0, 3);

    // The unbroken run of drives from A: up to the first one DOS calls invalid; any other
    // answer, an error included, counts as a drive. There are no more than 26 letters.
    start.driveCount = 26;
    // Drives are numbered from 1 here, so if 4 is the first invalid one, the count is 3, for A: to
    // C:.
    for (std::uint8_t n = 1; n <= 26; ++n) {
        dos::Result answer = dos::ioctlRemovable(n);
        if (answer.carry && answer.ax == invalidDriveCode) {
            start.driveCount = static_cast<std::uint8_t>(n - 1);
            break;
        }
    }
    return start;
}

void writeDate() {
    dos::Date date = dos::getDate();
    console::write(dayNames[date.dayOfWeek % dayNames.size()]);
    // DOS months start at 1 and the table at 0: January gives (1 + 11) % 12 = 0, December 23 % 12
    // = 11. The remainder also keeps an odd value inside the table.
    console::write(monthNames[(date.month + monthNames.size() - 1) % monthNames.size()]);
    console::write(std::to_string(date.day));
    console::write(", ");
    console::writeLn(std::to_string(date.year));
}

// Hours 0 to 11 are morning, 12 to 16 afternoon, and 17 onwards evening.
void writeGreeting() {
    dos::Time time = dos::getTime();
    if (time.hour < 12)
        console::writeLn("Good Morning...");
    else if (time.hour < 17)
        console::writeLn("Good Afternoon...");
    else
        console::writeLn("Good Evening...");
}

// Ends with the greeting on row 1 of the inner text window, leaving that window and its colours
// set. showIntro writes from row 2 of the same window, so it has to come next.
void showWelcome(const DrivePath& currentDrive, const ShortPath& currentPath) {
    console::window(1, 1, 80, 25);
    console::textAttr(colours::greenPanel);
    console::clrEol();
    console::gotoXY(31, 3);
    console::writeLn("WELCOME TO INSTALL");
    console::gotoXY(31, 18);
    writeDate();
    console::gotoXY(25, 20);
    console::write("Current drive is:           ");
    console::writeLn(currentDrive);
    console::gotoXY(25, 21);
    console::write("Current directory path is:  ");
    console::writeLn(currentPath);
    console::gotoXY(30, 23);
    console::writeLn("Alt-Q to exit INSTALL");
    console::writeLn();
    console::clrEol();

    // From here gotoXY counts from the window's corner: column 1, row 4 is screen column 11, row
    // 9.
    console::window(11, 6, 69, 16);
    console::textAttr(colours::greyBox);
    console::clrScr();
    console::textColor(colours::boxText);
    console::gotoXY(1, 4);
    console::write("                   ");
    console::writeLn("INSTALL VERSION 1.0");
    console::write("                INSTALLING:  ");
    console::textColor(colours::title);
    console::writeLn(seriesName);
    console::textColor(colours::boxText);
    console::writeLn();
    console::writeLn("                (C) Copyright 1992 by Vostrel");
    console::writeLn("                    All Rights Reserved.");
    waitForKeyOrCancel();

    console::clrScr();
    console::window(13, 7, 67, 15);
    console::textAttr(colours::greetingBox);
    console::clrScr();
    // The text window lies inside the box just painted, leaving a margin of two columns on the
    // left and one on the other sides. Columns 15 to 66 give the 52 that the introduction is laid
    // out for.
    console::window(15, 8, 66, 14);
    console::textColor(colours::greeting);
    writeGreeting();
}

void showIntro() {
    // Row 3 fills the 52 columns exactly, so each row is placed rather than ended.
    writeRow(2, {"Install provides an easy way to load the "});
    writeRow(3, {seriesName, " onto your computer's fixed disk. It"});
    writeRow(4, {"will not change any system files on your computer,"});
    writeRow(5, {"such as CONFIG.SYS and AUTOEXEC.BAT.  You may press"});
    writeRow(6, {"Alt-Q at any time to cancel this installation."});
    writeRow(7, {"Good luck, and enjoy ", seriesName});
    waitForKeyOrCancel();

    // Only the greeting box is blacked out, not the larger grey box around it. The smaller window
    // and prompt colour set afterwards stay in force for the next step.
    console::window(13, 7, 67, 15);
    console::textAttr(colours::cleared);
    console::clrScr();
    console::window(14, 8, 66, 14);
    console::textColor(colours::prompt);
}

// Blacks out the whole area of the grey box from showWelcome and leaves that window selected, so
// later output is placed relative to column 11, row 6.
void clearWorkArea() {
    console::window(11, 6, 69, 16);
    console::textAttr(colours::cleared);
    console::clrScr();
}

}  // namespace install
