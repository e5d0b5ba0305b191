// Detection, initialisation and closing of graphics mode, and the mode's queries.

#include <algorithm>

#include "platform/console/console.h"
#include "platform/graph/detail.h"
#include "platform/graph/kit_state.h"
#include "platform/graph/registry.h"
#include "platform/host/host.h"

namespace graph {

using namespace detail;

namespace {

// Returns the configured adapter number only within cga..maxDriver. Zero, which is `detect`, and
// anything above 10 become grNotDetected, so callers need only test for a negative value.
int adapterPresent() {
    int a = kit().adapter;
    return a >= cga && a <= maxDriver ? a : grNotDetected;
}

// Ends a failed initGraph: the driver variable carries the error, as graphResult does.
void failInit(int& driver, int code) {
    setResult(code);
    driver = code;
}

// Needs k.info already set for the new mode: with 16 colours, drawing and filling both start in
// colour 15.
void applyDefaults() {
    Kit& k = kit();
    int maxColour = k.info.colours - 1;
    k.colour = maxColour;
    k.fillPattern = solidFill;
    k.fillColour = maxColour;
    k.writeMode = copyPut;
    k.cpX = k.cpY = 0;
}

}  // namespace

void setAdapter(int driver) { kit().adapter = driver; }
void setNoDisplayAdvice(std::string advice) { kit().noDisplayAdvice = std::move(advice); }

void detectGraph(int& driver, int& mode) {
    driver = adapterPresent();
    if (driver < 0) {
        mode = 0;
        setResult(grNotDetected);
        return;
    }
    // Success leaves the stored result as it was; only a failed detection records one.
    mode = highestMode(driver);
}

void initGraph(int& driver, int& mode, std::string_view driverPath) {
    // Cleared before any early return, so a failure further down can't be reported with an earlier
    // attempt's display details.
    kit().noDisplay = false;
    kit().displayFailure.reset();
    if (driver == detect) {
        detectGraph(driver, mode);
        if (driver < 0) return failInit(driver, grNotDetected);
    }
    // This range check also keeps the index into k.registered within bounds.
    if (driver < cga || driver > maxDriver) return failInit(driver, grInvalidDriver);
    if (adapterPresent() < 0) return failInit(driver, grNotDetected);

    Kit& k = kit();
    if (!k.registered[std::size_t(driver)]) {
        int loaded = loadDriverFile(driver, driverPath);
        if (loaded != grOk) return failInit(driver, loaded);
    }
    const ModeInfo* info = k.registered[std::size_t(driver)]->find(mode);
    // Up to here a failure leaves an already open graphics screen and its mode untouched.
    if (!info) return failInit(driver, grInvalidMode);

    // When graphics is already open, textModeBefore keeps the mode saved by the first call, so
    // closeGraph still returns to it.
    if (k.open)
        platform::host().closeGraphics();
    else
        k.textModeBefore = console::lastMode();
    k.open = false;
    k.info = *info;
    // Works as a bit mask for power-of-two colour counts: 16 gives 0x0F, 2 gives 0x01.
    k.colourMask = std::uint8_t(info->colours - 1);
    k.pixels.assign(std::size_t(info->width) * std::size_t(info->height), 0);
    k.palette = paletteOf(*info);
    k.surface = {info->width, info->height, k.pixels, k.palette};
    if (!platform::host().openGraphics(k.surface)) {
        // A 0 x 0 screen makes putPixel's bounds test reject every position once the pixels are
        // gone.
        k.info = {};
        k.pixels.clear();
        // The adapter is there; the machine's screen is not, or refused the picture.
        std::string failure = platform::host().graphicsFailure();
        // An empty failure text means there was no display at all; otherwise the text is kept and
        // the result is grIOerror.
        k.noDisplay = failure.empty();
        if (!k.noDisplay) k.displayFailure = std::move(failure);
        return failInit(driver, k.noDisplay ? grNotDetected : grIOerror);
    }
    k.open = true;
    k.driver = driver;
    k.mode = mode;
    applyDefaults();
    resetText();
    setResult(grOk);
}

void closeGraph() {
    Kit& k = kit();
    if (!k.open) return;
    platform::host().closeGraphics();
    k.open = false;
    k.pixels.clear();
    k.info = {};
    console::textMode(k.textModeBefore);
}

const platform::Surface* screenSurface() { return kit().open ? &kit().surface : nullptr; }

// With no mode set the width is 0, and the clamp gives 0 instead of -1.
int getMaxX() { return std::max(kit().info.width - 1, 0); }
int getMaxY() { return std::max(kit().info.height - 1, 0); }
int getMaxColor() { return std::max(kit().info.colours - 1, 0); }

void getAspectRatio(int& xasp, int& yasp) {
    xasp = kit().open ? kit().info.xasp : aspectBase;
    yasp = aspectBase;
}

}  // namespace graph
