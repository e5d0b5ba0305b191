#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/graph/graph.h"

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

// The monochrome class: every role but inkWhite and inkBlack is 0 there.
bool monochromeClass();
// A line or text colour that must stay visible on the black background: the role on the
// colour class, 15 on the monochrome class.
std::uint8_t litInk(std::uint8_t role);
// An area fill that must stay visible on the black background: solid in the role on the
// colour class, `monoPattern` in 15 on the monochrome class.
void setLitFill(std::uint8_t role, int monoPattern);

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

// ---- The shell's own parts, named here so that its tests can reach them. ----

// Graphics start-up: one linked image and the name its failure message gives.
struct LinkedImage {
    std::span<const std::uint8_t> (*image)();
    bool font;
    const char* name;
};
extern const LinkedImage linkedImages[8];
// Registers the images in order; the first one rejected ends the program (exit code 1).
void registerImages(std::span<const LinkedImage> images);
[[noreturn]] void fatalGraphError(std::string_view name);

// The early-exit dialog: the pixels it covers, and the drawing state it puts back.
extern std::unique_ptr<std::uint8_t[]> saveBuffer;
// The largest block the dialog will take for its pixels; past it the dialog goes without.
extern std::size_t saveBufferLimit;
constexpr std::size_t defaultSaveBufferLimit = 65535;

// Sounds and the repaints the sirens make.
void sweepStep(std::int16_t i);
void warbleStep();
void revealPage();
void wipePage();
extern const graph::Point neckPolygon[5];
extern const graph::Point ledgePolygon[5];

// The title's signs and the stand.
void drawEqualsSign();
void drawDivideSign();
extern const graph::Point standPolygon[5];

// The credits' wandering segments, each drawn from (x1, y1) to (x2, y2).
struct CreditSegment {
    std::int16_t x1, x2, y1, y2;
    bool operator==(const CreditSegment&) const = default;
};
extern CreditSegment creditSegment[10];
extern std::uint8_t jigglePhase;

}  // namespace talven
