// Alt-Q: the cancel dialog over the whole screen, which either ends the installer or puts
// everything back as it was so that the interrupted step goes on.
#include "install/installer.h"
#include "platform/console/console.h"

namespace install {

namespace {
void writeBoxRow(std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    console::writeChar(left);
    for (int i = 0; i < 44; ++i) console::writeChar(fill);
    console::writeChar(right);
}
}  // namespace

void checkCancelKey() {
    if (console::readKey() != 0) return;
    if (console::readKey() == altQ) confirmCancel();
}

void confirmCancel() {
    const platform::TextScreen& screen = console::screen();
    const int left = screen.winLeft + 1, top = screen.winTop + 1;
    const int right = screen.winRight + 1, bottom = screen.winBottom + 1;
    const int x = console::whereX(), y = console::whereY();
    const std::uint8_t attr = console::textAttr();
    const SavedScreen saved = saveScreen();

    console::window(1, 1, 80, 25);
    console::textAttr(colours::cleared);
    console::clrScr();

    console::window(18, 8, 63, 12);
    console::textAttr(colours::greyBox);
    console::clrScr();
    console::textColor(colours::warning);
    // One column wider than the box, so that a row's last character never wraps the cursor.
    console::window(18, 8, 64, 12);
    writeBoxRow(218, 196, 191);
    console::writeLn();
    for (int row = 0; row < 3; ++row) {
        writeBoxRow(179, ' ', 179);
        console::writeLn();
    }
    writeBoxRow(192, 196, 217);

    console::window(20, 9, 60, 11);
    console::textAttr(colours::greyBox);
    console::clrScr();
    console::textColor(colours::warning);
    // The middle row is longer than the text window: each row is placed in a window that
    // reaches the box's inner edge, then the text window is set back.
    console::window(20, 9, 62, 11);
    writeRow(1, {"                WARNING:"});
    writeRow(2, {seriesName, " is not properly installed."});
    writeRow(3, {"    Do you wish to continue(Y/N):  "});
    const int promptEnd = console::whereX();
    console::window(20, 9, 60, 11);
    console::gotoXY(promptEnd, 3);

    for (;;) {
        std::uint8_t key = console::readKey();
        if (key == 0) {
            console::readKey();  // extended keys, Alt-Q included, mean nothing here
        } else if (key == 'N' || key == 'n') {
            restoreAndExit();
        } else if (key == 'Y' || key == 'y') {
            restoreScreen(saved);
            console::textAttr(attr);
            console::window(left, top, right, bottom);
            console::gotoXY(x, y);
            return;
        }
    }
}

void answerExtendedKey() {
    if (console::readKey() == altQ) confirmCancel();
}

void waitForKeyOrCancel() {
    console::waitForKey();
    checkCancelKey();
}

}  // namespace install
