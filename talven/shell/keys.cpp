// Key pacing: every wait of the show, and the dialog that ESC opens.

#include <new>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "talven/shell/shell.h"

namespace talven {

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

// Keeps the pixels under the dialog. When no block can be had the dialog is shown all the
// same; only the covered pixels cannot come back.
void saveDialogArea() {
    const unsigned size = graph::imageSize(dialogLeft, dialogTop, dialogRight, dialogBottom);
    state.saveBuffer.reset();
    if (size == 0 || size > state.saveBufferLimit) return;
    state.saveBuffer.reset(new (std::nothrow) std::uint8_t[size]);
    if (state.saveBuffer)
        graph::getImage(dialogLeft, dialogTop, dialogRight, dialogBottom,
                        {state.saveBuffer.get(), size});
}

void restoreDialogArea() {
    if (state.saveBuffer) {
        const unsigned size = graph::imageSize(dialogLeft, dialogTop, dialogRight, dialogBottom);
        graph::putImage(dialogLeft, dialogTop, {state.saveBuffer.get(), size}, graph::copyPut);
    }
    state.saveBuffer.reset();
}

}  // namespace

void waitKey() {
    const std::uint8_t code = console::readKey();
    if (code == platform::key::esc) {
        confirmEarlyExit();
        return;
    }
    if (code == 0) console::readKey();  // an extended key advances once, not twice
}

void confirmEarlyExit() {
    graph::setWriteMode(graph::copyPut);
    saveDialogArea();

    state.savedFill = graph::getFillSettings();
    setLitFill(state.inkLightGray, graph::solidFill);
    graph::bar(dialogLeft, dialogTop, dialogRight, dialogBottom);

    state.savedColor = graph::getColor();
    state.savedText = graph::getTextSettings();
    graph::setTextStyle(graph::smallFont, graph::horizDir, 6);
    graph::setColor(state.inkYellow);  // black on the monochrome class, where the box is lit
    for (const auto& l : dialogLines) graph::outTextXY(l.x, l.y, l.text);

    const std::uint8_t answer = console::readKey();
    if (answer == 'Y' || answer == 'y') {
        restoreDialogArea();
        endShow();
    }
    if (answer == 0) console::readKey();
    restoreDialogArea();
    // The multipliers of a size-0 style were never touched, so they come back with it.
    graph::setTextStyle(state.savedText.font, state.savedText.direction, state.savedText.charSize);
    graph::setFillStyle(state.savedFill.pattern, state.savedFill.color);
    graph::setColor(state.savedColor);
    // The write mode stays copy: the interrupted routine goes on in copy mode.
}

}  // namespace talven
