// Graphics start-up: the linked drivers and fonts, the adapter's mode, the display warning.

#include <string>

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/runner/runner.h"
#include "talven/shell/shell_testing.h"

namespace talven {

// Brings graphics up in two steps that the main sequence runs in order: the linked drivers and
// fonts are registered, then the adapter is detected and its mode opened. A table picks the mode
// for the detected driver and may ask the user to confirm a distorted display first. The driver
// and mode end up in the shared state, where setColourRoles later reads the driver to choose the
// colour class. A failure in either step prints a message and ends the program.
const LinkedImage linkedImages[8] = {
    {graph::linked::cgaDriver, false, "CGA"},
    {graph::linked::egaVgaDriver, false, "EGA/VGA"},
    {graph::linked::hercDriver, false, "Herc"},
    {graph::linked::attDriver, false, "AT&T"},
    {graph::linked::pc3270Driver, false, "PC 3270"},
    {graph::linked::sansSerifFont, true, "SansSerif"},
    {graph::linked::smallFont, true, "Small"},
    {graph::linked::triplexFont, true, "Triplex"},
};

namespace {

// The one mode the show uses on each adapter, and the warning of those that distort it.
struct ModeChoice {
    int driver;
    int mode;
    const char* warning;  // nullptr: the picture looks as designed
};

// Each warning ends in a space because warnDisplay prints "graphics display." straight after it. A
// null warning does not imply colour: CGA, MCGA and AT&T pass silently yet get the monochrome
// roles.
constexpr ModeChoice modeChoices[] = {
    {graph::cga, graph::cgaHi, nullptr},
    {graph::mcga, graph::mcgaMed, nullptr},
    {graph::ega, graph::egaLo, nullptr},
    {graph::ega64, graph::ega64Lo, nullptr},
    {graph::egaMono, graph::egaMonoHi, "EGA Monochrome "},
    {graph::ibm8514, graph::ibm8514Lo, nullptr},
    {graph::hercMono, graph::hercMonoHi, "Hercules Monochrome "},
    {graph::att400, graph::att400Med, nullptr},
    {graph::vga, graph::vgaLo, nullptr},
    {graph::pc3270, graph::pc3270Hi, "PC 3270 "},
};

// Anything detection does not name, no adapter included, is tried as CGA.
constexpr ModeChoice fallbackChoice{graph::cga, graph::cgaHi, nullptr};

// Returns a reference into the constant tables, so it stays valid for the whole run.
const ModeChoice& chooseMode(int driver) {
    for (const auto& choice : modeChoices)
        if (choice.driver == driver) return choice;
    return fallbackChoice;
}

// Declining exits with the same code as a graphics failure.
[[noreturn]] void abortProgram() {
    console::writeLn("Aborting program...");
    platform::endProgram(platform::exitcode::failed);
}

// Returns only on Y or y; any other key, Enter included, ends the program.
void warnDisplay(const char* display) {
    console::write("Detected ");
    console::write(display);
    console::writeLn("graphics display.");
    console::write("Program display may appear distorted.  Continue (Y/N):  ");
    const std::uint8_t answer = console::readKey();
    if (answer == 'Y' || answer == 'y') {
        console::writeChar(answer);
        console::writeLn();
        return;
    }
    if (answer == 0) console::readKey();  // the extended key's code, so nothing is left over
    abortProgram();
}

}  // namespace

// The reason comes from graphResult, so call this before another graphics call can replace the
// code.
void fatalGraphError(std::string_view name) {
    std::string line(name.substr(0, 255));
    line += ": ";
    line += graph::graphErrorMsg(graph::graphResult());
    console::writeLn(line);
    platform::endProgram(platform::exitcode::failed);
}

void registerImages(std::span<const LinkedImage> images) {
    for (const auto& entry : images) {
        const int result = entry.font ? graph::registerBgiFont(entry.image())
                                      : graph::registerBgiDriver(entry.image());
        // Only negative results are errors; zero counts as registered.
        if (result < 0) fatalGraphError(entry.name);
    }
}

void registerGraphics() { registerImages(linkedImages); }

void startGraphics() {
    int driver = graph::detect;
    int mode = 0;
    graph::detectGraph(driver, mode);

    const ModeChoice& choice = chooseMode(driver);
    driver = choice.driver;
    // The table's mode replaces the one detection suggested.
    mode = choice.mode;
    state.graphDriver = static_cast<std::int16_t>(driver);
    state.graphMode = static_cast<std::int16_t>(mode);
    if (choice.warning) warnDisplay(choice.warning);

    graph::initGraph(driver, mode, "");
    state.graphDriver = static_cast<std::int16_t>(driver);  // the kit's error code when it failed
    state.graphMode = static_cast<std::int16_t>(mode);
    // Read once, so the test and the message use the same code.
    const int result = graph::graphResult();
    if (result != graph::grOk) {
        console::write("Graphics Initialization Error:  ");
        console::writeLn(graph::graphErrorMsg(result));
        platform::endProgram(platform::exitcode::failed);
    }
}

}  // namespace talven
