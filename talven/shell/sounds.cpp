// The speaker's sounds: the two sirens, which also light and wipe the page, and the chime.

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "talven/shell/shell_testing.h"

namespace talven {

const graph::Point neckPolygon[5] = {{308, 160}, {38, 108}, {596, 108}, {332, 160}, {308, 160}};
const graph::Point ledgePolygon[5] = {{39, 107}, {5, 101}, {634, 101}, {595, 107}, {39, 107}};

namespace {

// The siren step the page is repainted after, while its last tone keeps sounding.
constexpr int repaintStep = 301;
constexpr int sirenSteps = 400;
constexpr int warbleSteps = 200;

// Four tones, each held `holdMs`; the speaker is left sounding the last one.
void playTones(const int (&tones)[4], int holdMs) {
    for (int hz : tones) {
        console::sound(hz);
        console::delay(holdMs);
    }
}

struct ChimePhrase {
    int repeats;
    int tones[4];
};

constexpr ChimePhrase chimePhrases[] = {
    {12, {1300, 1500, 1400, 2000}},
    {50, {1000, 1200, 1100, 60}},
    {8, {1300, 1500, 1400, 1600}},
};

// The page turns white, then the neck and the ledge get their new look.
void repaintDisplay(int neckPattern, std::uint8_t neckInk, std::uint8_t ledgeInk,
                    int ledgeMonoPattern) {
    graph::setFillStyle(graph::solidFill, state.inkWhite);
    graph::setColor(state.inkWhite);
    graph::bar(4, 1, 635, 100);
    graph::setFillStyle(neckPattern, neckInk);
    graph::setColor(state.inkBlack);
    graph::fillPoly(neckPolygon);
    setLitFill(ledgeInk, ledgeMonoPattern);
    graph::setColor(ledgeInk);
    graph::fillPoly(ledgePolygon);
}

}  // namespace

void sweepStep(std::int16_t i) { playTones({4 * i + 10, 4 * i + 70, 4 * i + 120, 4 * i + 150}, 2); }

void warbleStep() { sweepStep(sirenSteps); }

void revealPage() {
    repaintDisplay(graph::wideDotFill, state.inkWhite, state.inkLightCyan, graph::wideDotFill);
}

void wipePage() {
    repaintDisplay(graph::solidFill, state.inkBlack, state.inkCyan, graph::hatchFill);
}

void openingSweep() {
    for (std::int16_t i = 1; i <= sirenSteps; ++i) {
        sweepStep(i);
        if (i == repaintStep) revealPage();
    }
    for (int n = 0; n < warbleSteps; ++n) warbleStep();
    console::noSound();
}

void closingSweep() {
    for (int n = 0; n < warbleSteps; ++n) warbleStep();
    for (std::int16_t i = sirenSteps; i >= 1; --i) {
        sweepStep(i);
        if (i == repaintStep) wipePage();
    }
    console::noSound();
}

void slideChime() {
    for (const auto& phrase : chimePhrases)
        for (int n = 0; n < phrase.repeats; ++n) playTones(phrase.tones, 5);
    console::noSound();
}

}  // namespace talven
