#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/pc/pc.h"

// The graphics kit. Coordinates are device pixels; every primitive clips to the screen.
namespace graph {

// Drivers, in the kit's numbering.
enum : int {
    detect = 0,
    cga = 1,
    mcga = 2,
    ega = 3,
    ega64 = 4,
    egaMono = 5,
    ibm8514 = 6,
    hercMono = 7,
    att400 = 8,
    vga = 9,
    pc3270 = 10,
};

// Modes used by the show (others of each driver exist too).
enum : int {
    cgaHi = 4,
    mcgaMed = 4,
    egaLo = 0,
    ega64Lo = 0,
    egaMonoHi = 3,
    ibm8514Lo = 0,
    hercMonoHi = 0,
    att400Med = 4,
    vgaLo = 0,
    vgaHi = 2,
    pc3270Hi = 0,
};

// Results.
enum : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18,
};

// Fill styles.
enum : int {
    emptyFill = 0,
    solidFill,
    lineFill,
    ltSlashFill,
    slashFill,
    bkSlashFill,
    ltBkSlashFill,
    hatchFill,
    xHatchFill,
    interleaveFill,
    wideDotFill,
    closeDotFill,
    userFill,
};

// Write modes (lines) and putImage operations.
enum : int { copyPut = 0, xorPut = 1, orPut = 2, andPut = 3, notPut = 4 };

// Fonts and text.
enum : int { defaultFont = 0, triplexFont = 1, smallFont = 2, sansSerifFont = 3 };
enum : int { horizDir = 0, vertDir = 1 };
enum : int { leftText = 0, centerText = 1, rightText = 2, bottomText = 0, topText = 2 };

struct Point {
    int x = 0;
    int y = 0;
};

struct FillSettings {
    int pattern = solidFill;
    int color = 0;
};

struct TextSettings {
    int font = defaultFont;
    int direction = horizDir;
    int charSize = 1;
    int horiz = leftText;
    int vert = topText;
};

// The linked images: complete driver and font files, compiled into the program.
namespace linked {
std::span<const std::uint8_t> cgaDriver();
std::span<const std::uint8_t> egaVgaDriver();
std::span<const std::uint8_t> hercDriver();
std::span<const std::uint8_t> attDriver();
std::span<const std::uint8_t> pc3270Driver();
std::span<const std::uint8_t> sansSerifFont();
std::span<const std::uint8_t> smallFont();
std::span<const std::uint8_t> triplexFont();
}  // namespace linked

// Registration of a linked image: the driver or font number, or a negative error code
// (which graphResult then also reports).
int registerBgiDriver(std::span<const std::uint8_t> image);
int registerBgiFont(std::span<const std::uint8_t> image);

// The adapter that detection finds, a driver number (another value: none). The machine's
// setting, handed over at start; VGA until then.
void setAdapter(int driver);
// How to run this machine where it has no display (the machine's, handed over at start): the
// message of a missing display ends with it.
void setNoDisplayAdvice(std::string advice);
void detectGraph(int& driver, int& mode);
void initGraph(int& driver, int& mode, std::string_view driverPath);
int graphResult();  // the last result, reset to grOk
std::string graphErrorMsg(int code);
void closeGraph();  // back to the text mode in force before initGraph

int getMaxX();
int getMaxY();
int getMaxColor();
void getAspectRatio(int& xasp, int& yasp);

void setColor(int color);
int getColor();
void setFillStyle(int pattern, int color);
FillSettings getFillSettings();
void setWriteMode(int mode);

void clearDevice();
void putPixel(int x, int y, int color);
int getPixel(int x, int y);
void moveTo(int x, int y);
int getX();
int getY();
void line(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void bar(int x1, int y1, int x2, int y2);
void drawPoly(std::span<const Point> points);
void fillPoly(std::span<const Point> points);
void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void fillEllipse(int x, int y, int xRadius, int yRadius);
void circle(int x, int y, int radius);

void setTextStyle(int font, int direction, int charSize);
void setUserCharSize(int multX, int divX, int multY, int divY);
TextSettings getTextSettings();
void outText(std::string_view cp437);
void outTextXY(int x, int y, std::string_view cp437);
int textWidth(std::string_view cp437);
int textHeight(std::string_view cp437);

unsigned imageSize(int x1, int y1, int x2, int y2);
void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
void putImage(int x, int y, std::span<const std::uint8_t> buffer, int op);

// The picture the kit shows, nullptr in text mode (for pictures of it taken outside a host).
const platform::Surface* screenSurface();

// Back to the state of a program that has not called initGraph (for tests).
void resetKit();

}  // namespace graph
