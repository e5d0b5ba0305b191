#pragma once

#include <cstdint>

// What the lesson's slides share with its shell.
namespace talven {

// Set by graphics start-up.
extern std::int16_t graphDriver;
extern std::int16_t graphMode;

// The colour roles, set once from the adapter's class.
extern std::uint8_t inkRed, inkWhite, inkLightGray, inkLightGreen, inkGreen, inkMagenta,
    inkCyan, inkLightCyan, inkBlack, inkBlue, inkLightBlue, inkDarkGray, inkYellow;

void registerGraphics();
void startGraphics();
void setColourRoles();
void eraseArea(int x1, int y1, int x2, int y2);

void waitKey();
void confirmEarlyExit();

void slideChime();
void openingSweep();
void closingSweep();

void showTitle();
void drawPageFrame();
void drawStand();
void drawQuitBox();
void drawPressBox();

[[noreturn]] void endShow();
[[noreturn]] void showCredits();
void showNotice();

// The whole show, from start-up to the notice; ends by throwing platform::ProgramExit.
[[noreturn]] void runShow();

}  // namespace talven
