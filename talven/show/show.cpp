// The lesson's main sequence: start-up, the title and furniture, the slides with a chime
// between most of them, and the closing screens.

#include "talven/show/show.h"

#include <cstdlib>
#include <iterator>

#include "talven/shell/shell.h"
#include "talven/slides/slides.h"

namespace talven {

namespace {

using Step = void (*)();

// No chime after a picture that the next routine completes on the same page, nor after the
// last slide, which leads straight into the closing siren.
constexpr Step mainSequence[] = {
    registerGraphics,          //  1
    startGraphics,             //  2
    setColourRoles,            //  3
    showTitle,                 //  4
    drawPageFrame,             //  5
    drawStand,                 //  6
    openingSweep,              //  7
    drawQuitBox,               //  8
    drawPressBox,              //  9
    mathIsHardSlide,           // 10
    slideChime,                // 11
    whatSlide,                 // 12
    slideChime,                // 13
    mathIsNotHardSlide,        // 14
    slideChime,                // 15
    whyBotherSlide,            // 16
    slideChime,                // 17
    takeALookSlide,            // 18
    slideChime,                // 19
    orbitDesign,               // 20
    waitKey,                   // 21: the key that stopped the orbit
    slideChime,                // 22
    starfieldDesign,           // 23
    slideChime,                // 24
    intensiveOperationsSlide,  // 25
    slideChime,                // 26
    programNormalSlide,        // 27
    slideChime,                // 28
    wellSlide,                 // 29
    slideChime,                // 30
    drawComputer,              // 31
    drawScreenArea,            // 32
    programmingSlide,          // 33
    slideChime,                // 34
    boringTaskSlide,           // 35
    slideChime,                // 36
    instructionSlide,          // 37
    slideChime,                // 38
    whatAboutMoney,            // 39
    drawBanknote,              // 40
    slideChime,                // 41
    moneyNumbersSlide,         // 42
    slideChime,                // 43
    otherCardSlide,            // 44
    slideChime,                // 45
    totalPaymentsSlide,        // 46
    slideChime,                // 47
    pointSlide,                // 48
    slideChime,                // 49
    okSlide,                   // 50
    slideChime,                // 51
    drawStaircase,             // 52
    processSlide,              // 53
    slideChime,                // 54
    oneLastThingSlide,         // 55
    slideChime,                // 56
    drawFace,                  // 57
    askQuestionsSlide,         // 58
    slideChime,                // 59
    badQuestionSlide,          // 60
    slideChime,                // 61
    canWinSlide,               // 62
    endShow,                   // 63
};

static_assert(std::size(mainSequence) == 63);

}  // namespace

void runShow() {
    for (Step step : mainSequence) step();
    std::abort();  // not reached: endShow, the last step, never returns
}

}  // namespace talven
