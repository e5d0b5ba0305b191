// The lesson's main sequence: start-up, the title and furniture, the slides with a chime
// between most of them, and the closing screens.

#include "talven/show/show.h"

#include <cstdlib>

#include "talven/shell/shell.h"
#include "talven/slides/slides.h"

namespace talven {

namespace {

using Step = void (*)();

// No chime after a picture that the next routine completes on the same page, nor after the
// last slide, which leads straight into the closing siren.
constexpr Step mainSequence[] = {
    registerGraphics,
    startGraphics,
    setColourRoles,
    showTitle,
    drawPageFrame,
    drawStand,
    openingSweep,
    drawQuitBox,
    drawPressBox,
    mathIsHardSlide,
    slideChime,
    whatSlide,
    slideChime,
    mathIsNotHardSlide,
    slideChime,
    whyBotherSlide,
    slideChime,
    takeALookSlide,
    slideChime,
    orbitDesign,
    waitKey,  // the key that stopped the orbit
    slideChime,
    starfieldDesign,
    slideChime,
    intensiveOperationsSlide,
    slideChime,
    programNormalSlide,
    slideChime,
    wellSlide,
    slideChime,
    drawComputer,
    drawScreenArea,
    programmingSlide,
    slideChime,
    boringTaskSlide,
    slideChime,
    instructionSlide,
    slideChime,
    whatAboutMoney,
    drawBanknote,
    slideChime,
    moneyNumbersSlide,
    slideChime,
    otherCardSlide,
    slideChime,
    totalPaymentsSlide,
    slideChime,
    pointSlide,
    slideChime,
    okSlide,
    slideChime,
    drawStaircase,
    processSlide,
    slideChime,
    oneLastThingSlide,
    slideChime,
    drawFace,
    askQuestionsSlide,
    slideChime,
    badQuestionSlide,
    slideChime,
    canWinSlide,
    endShow,
};

}  // namespace

void runShow() {
    for (Step step : mainSequence) step();
    std::abort();  // not reached: endShow, the last step, never returns
}

}  // namespace talven
