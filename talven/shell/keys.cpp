// Key pacing: every wait of the show, and the dialog that ESC opens.

#include <new>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace talven {

std::unique_ptr<std::uint8_t[]> saveBuffer;
std::size_t saveBufferLimit = defaultSaveBufferLimit;

namespace {

// The dialog's rectangle, in the middle of the screen.
constexpr int dialogLeft = 146, dialogTop = 66, dialogRight = 493, dialogBottom = 135;

struct DialogLine {
    int x, y;
    const char* text;
};

constexpr DialogLine dialogLines[] = {
    {156, 68, "What???  You have not finished yet."},
    {156, 83, "If you REALLY want to exit early,"},
    {266, 98, "Press  Y. "},
    {156, 113, "Be sure to finish up another time!"},
};

// The drawing state of the interrupted routine, put back when the dialog is refused.
graph::FillSettings savedFill;
int savedColor = 0;
graph::TextSettings savedText;

// Keeps the pixels under the dialog. When no block can be had the dialog is shown all the
// same; only the covered pixels cannot come back.
void saveDialogArea() {
    const unsigned size = graph::imageSize(dialogLeft, dialogTop, dialogRight, dialogBottom);
    saveBuffer.reset();
    if (size == 0 || size > saveBufferLimit) return;
    saveBuffer.reset(new (std::nothrow) std::uint8_t[size]);
    if (saveBuffer)
        graph::getImage(dialogLeft, dialogTop, dialogRight, dialogBottom, {saveBuffer.get(), size});
}

void restoreDialogArea() {
    if (saveBuffer) {
        const unsigned size = graph::imageSize(dialogLeft, dialogTop, dialogRight, dialogBottom);
        graph::putImage(dialogLeft, dialogTop, {saveBuffer.get(), size}, graph::copyPut);
    }
    saveBuffer.reset();
}

}  // namespace

void waitKey() {
    const std::uint8_t code = console::readKey();
    if (code == 27) {
        confirmEarlyExit();
        return;
    }
    if (code == 0) console::readKey();  // an extended key advances once, not twice
}

void confirmEarlyExit() {
    graph::setWriteMode(graph::copyPut);
    saveDialogArea();

    savedFill = graph::getFillSettings();
    setLitFill(inkLightGray, graph::solidFill);
    graph::bar(dialogLeft, dialogTop, dialogRight, dialogBottom);

    savedColor = graph::getColor();
    savedText = graph::getTextSettings();
    graph::setTextStyle(graph::smallFont, graph::horizDir, 6);
    graph::setColor(inkYellow);  // black on the monochrome class, where the box is lit
    for (const auto& l : dialogLines) graph::outTextXY(l.x, l.y, l.text);

    const std::uint8_t answer = console::readKey();
    if (answer == 'Y' || answer == 'y') {
        restoreDialogArea();
        endShow();
    }
    if (answer == 0) console::readKey();
    restoreDialogArea();
    // The multipliers of a size-0 style were never touched, so they come back with it.
    graph::setTextStyle(savedText.font, savedText.direction, savedText.charSize);
    graph::setFillStyle(savedFill.pattern, savedFill.color);
    graph::setColor(savedColor);
    // The write mode stays copy: the interrupted routine goes on in copy mode.
}

}  // namespace talven
