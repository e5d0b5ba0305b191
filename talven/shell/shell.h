#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graph/graph.h"

// What the lesson's slides and its main sequence share with its shell.
namespace talven {

constexpr std::uint32_t initialRandomSeed = 0x2f6b1d35u;
constexpr std::size_t defaultSaveBufferLimit = 65535;

// The credits' wandering segments, each drawn from (x1, y1) to (x2, y2).
struct CreditSegment {
    std::int16_t x1, x2, y1, y2;
    bool operator==(const CreditSegment&) const = default;
};

// The lesson's program-wide state, in one struct: a test puts the whole program back with
// one assignment.
struct State {
    // Set by graphics start-up.
    std::int16_t graphDriver = 0;
    std::int16_t graphMode = 0;

    // The colour roles, set once from the adapter's class.
    std::uint8_t inkRed = 0, inkWhite = 0, inkLightGray = 0, inkLightGreen = 0, inkGreen = 0,
                 inkMagenta = 0, inkCyan = 0, inkLightCyan = 0, inkBlack = 0, inkBlue = 0,
                 inkLightBlue = 0, inkDarkGray = 0, inkYellow = 0;

    // The generator's whole state. It starts from a fixed seed, so that everything drawn
    // before the first randomize() is the same on every run.
    std::uint32_t randomSeed = initialRandomSeed;

    // The early-exit dialog: the pixels it covers, the largest block it will take for them
    // (past it the dialog goes without), and the drawing state of the interrupted routine,
    // put back when the dialog is refused.
    std::unique_ptr<std::uint8_t[]> saveBuffer;
    std::size_t saveBufferLimit = defaultSaveBufferLimit;
    graph::FillSettings savedFill{};
    int savedColor = 0;
    graph::TextSettings savedText{};

    CreditSegment creditSegment[10]{};
    std::uint8_t jigglePhase = 0;

    // The orbit design's ball, kept until the program ends, as the design leaves it.
    std::vector<std::uint8_t> orbitSprite;
};

extern State state;

void registerGraphics();
void startGraphics();
void setColourRoles();
void eraseArea(int x1, int y1, int x2, int y2);

// The monochrome class: every role but inkWhite and inkBlack is 0 there.
bool monochromeClass();
// A line or text colour that must stay visible on the black background: the role on the
// colour class, white on the monochrome class.
std::uint8_t litInk(std::uint8_t role);
// An area fill that must stay visible on the black background: solid in the role on the
// colour class, `monoPattern` in white on the monochrome class.
void setLitFill(std::uint8_t role, int monoPattern);

// The show's uniform pseudo-random numbers: an integer from 0 to n - 1 (0 when n < 1).
int randomBelow(int n);
// Seeds the generator from the time of day.
void randomize();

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

}  // namespace talven
