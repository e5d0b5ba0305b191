#pragma once

// The lesson's slides and pictures, in the order the show runs them.
namespace talven {

// opening
void mathIsHardSlide();
void whatSlide();
void mathIsNotHardSlide();
void whyBotherSlide();
void takeALookSlide();
void intensiveOperationsSlide();
void programNormalSlide();
void wellSlide();

// designs
void orbitDesign();
void starfieldDesign();

// programming
void drawComputer();
void drawScreenArea();
void programmingSlide();
void boringTaskSlide();
void instructionSlide();

// money
void whatAboutMoney();
void drawBanknote();
void moneyNumbersSlide();
void otherCardSlide();
void totalPaymentsSlide();
void pointSlide();

// learning
void okSlide();
void drawStaircase();
void processSlide();
void oneLastThingSlide();
void drawFace();
void askQuestionsSlide();
void badQuestionSlide();
void canWinSlide();

}  // namespace talven
