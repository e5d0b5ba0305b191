// Where on the destination drive the series goes: the menu, the dialogue for the chosen
// item, path entry and shortening, the existence test and the creation.
#include <array>
#include <optional>
#include <string>

#include "install/installer.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace install {

namespace {
// The letter is kept apart from the rest of the words because it is drawn in its own colour and is
// also the key that picks the item.
struct MenuItem {
    char letter;
    std::string_view rest;
};
// The order must follow the dirItem numbers: item n is found at index n - 1 and stands on row n of
// the menu window.
constexpr std::array<MenuItem, dirItem::quit> menuItems = {{
    {'C', "reate your own directory"},
    {'H', "ave INSTALL create directory \"LUMENTA\""},
    {'U', "se NO directory"},
    {'Q', "uit Install"},
}};

// Changes only the foreground, so the caller must have set the bar's background. It writes no line
// end, which leaves the caller in charge of the last row.
void writeItem(int item, Colour restColour) {
    console::textColor(colours::highlight);
    console::writeChar(static_cast<std::uint8_t>(menuItems[item - 1].letter));
    console::textColor(restColour);
    console::write(menuItems[item - 1].rest);
}

// A marked item is a black bar, the others light grey bars.
void drawItem(int item, bool marked) {
    const Colour bar = marked ? colours::markedBar : colours::unmarkedBar;
    console::gotoXY(1, item);
    // Foreground and background are the same here because clrEol only has to fill the row with the
    // bar's colour; writeItem then sets the colours of the words.
    console::textAttr(attribute(bar, bar));
    console::clrEol();
    writeItem(item, marked ? colours::markedItem : colours::unmarkedItem);
}

// Unmarks the item marked, marks `item`, which is the choice from now on.
std::uint16_t moveMark(std::uint16_t marked, int item) {
    // Unmarking comes first. When the letter of the item already marked is pressed, both calls
    // draw the same row, and the second must win for the mark to stay visible.
    drawItem(marked, false);
    drawItem(item, true);
    return static_cast<std::uint16_t>(item);
}

// The menu item a letter key stands for, or 0.
int itemOfLetter(std::uint8_t key) {
    // Items count from 1, which leaves 0 free to mean no item and lets showDirectoryMenu use the
    // result directly as a condition.
    for (int item = dirItem::ownDirectory; item <= dirItem::quit; ++item)
        if (upperCase(static_cast<char>(key)) == menuItems[item - 1].letter) return item;
    return 0;
}

// The characters a typed path takes; every other key is dropped.
bool isPathCharacter(std::uint8_t key) {
    // A colon is refused because the drive has already been chosen. A period is refused too, so
    // each part of the path is a plain name that shortenPath can cut at eight characters.
    return key == '-' || key == '\\' || key == '_' || (key >= '0' && key <= '9') || isLetter(key);
}

// One step back over the entry; at the start of a wrapped row that is the previous row's end.
void stepBack() {
    if (console::whereX() > 1) {
        console::gotoXY(console::whereX() - 1, console::whereY());
    } else if (console::whereY() > 1) {
        const platform::TextScreen& screen = console::screen();
        // The window's width is its last column. In prepareDestination's window of columns 20 to
        // 60 that is 41: the prompt takes 21, so the 21st character typed stands on the next row,
        // and erasing it and then one more has to cross back.
        console::gotoXY(screen.winRight - screen.winLeft + 1, console::whereY() - 1);
    }
}
}  // namespace

// Draws the menu with the first item marked, then follows the keys. The arrows only move the mark
// and stop at either end, Enter returns the marked item, and an item's letter returns that item at
// once without Enter.
std::uint16_t showDirectoryMenu() {
    console::clrScr();
    console::window(20, 7, 60, 8);
    console::textAttr(colours::menuHeading);
    console::clrScr();
    console::writeLn("Do you wish to:");
    console::window(18, 8, 62, 13);
    console::textAttr(colours::greyBox);
    console::clrScr();
    console::window(20, 9, 60, 12);
    console::textAttr(colours::greyBox);
    console::clrScr();

    console::textBackground(colours::markedBar);
    console::clrEol();
    writeItem(dirItem::ownDirectory, colours::markedItem);
    console::writeLn();
    std::uint16_t dirChoice = dirItem::ownDirectory;
    // The grey clrScr above has already coloured these rows, so unlike the first item they need no
    // clrEol before their words.
    console::textBackground(colours::unmarkedBar);
    for (int item = dirItem::defaultDirectory; item <= dirItem::quit; ++item) {
        writeItem(item, colours::unmarkedItem);
        // the last row stays unended: the window must not scroll
        if (item < dirItem::quit) console::writeLn();
    }

    for (;;) {
        std::uint8_t key = console::readKey();
        if (key == 0) {
            // The scan code is read here and not by answerExtendedKey, which would swallow the
            // arrow keys; Alt-Q therefore has to be answered here as well.
            std::uint8_t scan = console::readKey();
            if (scan == platform::key::up && dirChoice != dirItem::ownDirectory)
                dirChoice = moveMark(dirChoice, dirChoice - 1);
            else if (scan == platform::key::down && dirChoice != dirItem::quit)
                dirChoice = moveMark(dirChoice, dirChoice + 1);
            else if (scan == altQ)
                confirmCancel();
        } else if (key == platform::key::enter) {
            return dirChoice;
        } else if (int item = itemOfLetter(key)) {
            // The mark is moved before returning, so that the screen shows the item picked by its
            // letter.
            return moveMark(dirChoice, item);
        }
    }
}

std::optional<LongPath> prepareDestination(std::uint16_t dirChoice, char destDrive) {
    console::window(18, 14, 62, 18);
    console::textAttr(colours::greenPanel);
    console::clrScr();
    console::window(20, 15, 60, 17);

    const std::string drive{upperCase(destDrive), ':'};
    // The item's dialogue, then the question, until the user answers it.
    for (;;) {
        // Each pass starts with an empty path. After Confirmation::again the item's whole dialogue
        // is repeated, which for an own directory means typing the path again.
        LongPath destPath;
        switch (dirChoice) {
            case dirItem::ownDirectory: {
                console::write("Enter Path to use:  \\");
                console::textColor(colours::highlight);
                const std::optional<ShortPath> entry = enterPath();
                if (!entry) return std::nullopt;
                console::textColor(colours::boxText);
                destPath = drive + "\\";
                // The path is shown only after shortening, so the user confirms the name that will
                // really be used: GAMES\ADVENTURES typed for drive D appears as
                // "D:\GAMES\ADVENTUR".
                destPath += shortenPath(*entry);
                console::writeLn("A directory will be installed as");
                console::writeLn(destPath);
                break;
            }
            case dirItem::defaultDirectory:
                console::write("INSTALL will make the directory ");
                console::write(defaultDirectory);
                console::writeLn(".");
                destPath = drive + "\\";
                destPath += defaultDirectory;
                break;
            case dirItem::noDirectory:
                console::write("Files will be copied directly to ");
                console::write(drive);
                console::writeLn("\\");
                // No backslash is added here, since copyAllFiles puts one before each file name:
                // "C:" leads to "C:\" and the name.
                destPath = drive;
                break;
            default:
                // Quit lands here. confirmCancel returns only if the user decides to go on, and
                // the empty result then asks for another directory pass.
                confirmCancel();
                return std::nullopt;
        }
        switch (confirmDirectory(destPath, dirChoice)) {
            case Confirmation::done:
                return destPath;
            case Confirmation::retry:
                return std::nullopt;
            case Confirmation::again:
                break;
        }
    }
}

// Esc gives no value, while Enter on an empty entry gives an empty path; the caller treats only
// the first as backing out.
std::optional<ShortPath> enterPath() {
    ShortPath typed;
    for (;;) {
        std::uint8_t key = console::readKey();
        if (key == 0) {
            // The second byte of an extended key must be read even though it is dropped, or it
            // would be taken for a typed character on the next pass.
            console::readKey();  // Alt-Q included: it does nothing while a path is typed
        } else if (key == platform::key::backspace) {
            if (!typed.empty()) {
                stepBack();
                // clrEol fills with the current background, so the panel's colours are set before
                // it. The foreground is changed afterwards for the characters typed from here on.
                console::textAttr(colours::greenPanel);
                console::clrEol();
                console::textColor(colours::retyped);
                typed.popBack();
            }
        } else if (key == platform::key::enter) {
            console::writeLn();
            return typed;
        } else if (key == platform::key::esc) {
            return std::nullopt;
        } else if (isPathCharacter(key) && !typed.full()) {
            // Beyond 28 characters keys are ignored, as in the source entry.
            console::writeChar(key);
            typed += upperCase(static_cast<char>(key));
        }
    }
}

// Cuts each part of the path to the eight characters of a DOS name. No part grows, so the result
// fits wherever the typed path did.
ShortPath shortenPath(const ShortPath& path) {
    ShortPath rest = path, shortened;
    do {
        std::size_t p = rest.view().find('\\');
        p = p == std::string_view::npos ? 0 : p + 1;  // 1-based, 0 for none
        // Position 9 means eight characters and a backslash, which still fits and is copied whole.
        // In ADVENTURES\ONE the backslash is at 11, so "ADVENTUR" and a new backslash are written,
        // and the loop ends with "ONE" left over.
        if (p <= 9) {
            shortened += rest.view().substr(0, p);
        } else {
            shortened += rest.view().substr(0, 8);
            shortened += '\\';
        }
        rest.erase(0, p);
    } while (rest.view().find('\\') != std::string_view::npos);
    // What follows the last backslash is cut here. A path without any backslash passes through the
    // loop once with p at 0, adds nothing there, and is handled entirely by this line.
    if (!rest.empty()) shortened += rest.view().substr(0, 8);
    // "GAMES\" becomes "GAMES", because copyAllFiles adds its own backslash after the directory.
    if (shortened.back() == '\\') shortened.popBack();
    return shortened;
}

// Goes round its own loop only after the cancel dialog; every other key leaves with an answer, and
// on Confirmation::again it is prepareDestination that repeats the dialogue.
Confirmation confirmDirectory(const LongPath& destPath, std::uint16_t dirChoice) {
    for (;;) {
        console::write("O.K. (Y/N)?");
        std::uint8_t key = console::readKey();
        if (key == 0) {
            if (console::readKey() != altQ) return Confirmation::again;
            confirmCancel();
            // The user chose to go on, so the question's row is wiped in the panel's colours and
            // the cursor put at its start; the question then reappears on the same row.
            console::textAttr(colours::greenPanel);
            console::gotoXY(1, console::whereY());
            console::clrEol();
            continue;
        }
        if (key == platform::key::esc) return Confirmation::retry;
        if (key == 'N' || key == 'n') {
            console::writeChar(key);
            console::writeLn();
            return Confirmation::retry;
        }
        if (key != 'Y' && key != 'y') return Confirmation::again;

        console::writeChar(key);
        console::writeLn();
        // The root of a drive needs no creating, so neither the search nor makeDirectory is tried.
        if (dirChoice == dirItem::noDirectory) return Confirmation::done;
        dos::FindData found;
        // Looked for before creating, because DOS refuses to make a directory that already exists,
        // and here that case counts as success.
        if (dos::findFirst(destPath, dos::attrAny, found) == dos::ok) {
            console::writeLn("Directory already exists...");
            return Confirmation::done;
        }
        if (dos::makeDirectory(destPath) == dos::ok) {
            console::write("Directory ");
            console::write(destPath);
            console::writeLn(" installed.");
            return Confirmation::done;
        }
        console::write("Cannot make directory as ");
        console::write(destPath);
        console::writeLn("...");
        console::delay(2000);
        // After two seconds the message is wiped and the window turns black, so the repeated
        // dialogue appears in the report colour on black and no longer on the green panel.
        console::textAttr(colours::cleared);
        console::clrScr();
        console::textColor(colours::report);
        return Confirmation::again;
    }
}

}  // namespace install
