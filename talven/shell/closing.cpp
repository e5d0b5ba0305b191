// The end of every show that reached graphics mode: the closing siren, the credits with
// their wandering segments, and the maker's notice in text mode.

#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/runner/runner.h"
#include "talven/shell/shell.h"

namespace talven {

namespace {

constexpr const char* makerAddress = "Post Box 1187  4410 Fenwick Falls";
// The lone "C" falls under the circle drawn around it at (198,192).
constexpr const char* rightsNotice = "Published  C  1992 by Vostrel.  All rights reserved.";

// A segment outside these bounds is given a new place before it is drawn again.
bool outOfBox(const CreditSegment& s) { return s.x1 < 64 || s.x2 > 575 || s.y1 < 35 || s.y2 > 165; }

void placeSegment(CreditSegment& s) {
    s.x1 = static_cast<std::int16_t>(randomBelow(511) + 65);
    s.x2 = s.x1;
    s.y1 = static_cast<std::int16_t>(randomBelow(91) + 35);
    s.y2 = static_cast<std::int16_t>(s.y1 + randomBelow(31) + 10);
}

// Each end moves by its own amount, so the segments tilt and stretch as they wander.
void jiggleSegment(CreditSegment& s) {
    auto step = [] { return static_cast<std::int16_t>(randomBelow(10) + 1); };
    switch (state.jigglePhase) {
        case 0:
            s.x1 += step();
            s.x2 += step();
            break;
        case 1:
            s.x1 -= step();
            s.x2 -= step();
            break;
        case 2:
            s.y1 -= step();
            s.y2 -= step();
            break;
        default:
            s.y1 += step();
            s.y2 += step();
            break;
    }
    state.jigglePhase = static_cast<std::uint8_t>((state.jigglePhase + 1) % 4);
}

void drawSegment(const CreditSegment& s) { graph::line(s.x1, s.y1, s.x2, s.y2); }

void drawCreditsLayout() {
    setLitFill(state.inkLightGray, graph::solidFill);
    graph::bar(0, 0, 639, 200);

    graph::setColor(state.inkLightBlue);
    graph::setTextStyle(graph::smallFont, graph::horizDir, 0);
    graph::setUserCharSize(3, 2, 5, 4);
    graph::outTextXY(80, 10, "Produced by:");
    graph::setColor(state.inkRed);
    graph::setUserCharSize(9, 4, 3, 2);
    graph::outTextXY(194, 8, "Vostrel");
    graph::setUserCharSize(8, 4, 3, 4);
    graph::outTextXY(194, 22, makerAddress);
    graph::setColor(state.inkLightBlue);
    graph::setUserCharSize(3, 2, 17, 16);
    graph::outTextXY(100, 186, rightsNotice);
    graph::circle(198, 192, 12);

    graph::setFillStyle(graph::solidFill, state.inkBlue);  // no substitute: black on monochrome
    graph::bar(60, 30, 580, 170);
    graph::setColor(state.inkWhite);
}

// Runs until a key is waiting; every pass and the pause stop as soon as one is.
void animateSegments() {
    while (!console::keyPressed()) {
        for (auto& s : state.creditSegment) {
            if (console::keyPressed()) break;
            if (outOfBox(s)) placeSegment(s);
        }
        graph::setWriteMode(graph::xorPut);
        for (const auto& s : state.creditSegment) {
            if (console::keyPressed()) break;
            drawSegment(s);
        }
        for (int n = 0; n < 100 && !console::keyPressed(); ++n) console::delay(1);
        for (auto& s : state.creditSegment) {
            if (console::keyPressed()) break;
            drawSegment(s);  // XOR: drawn again, it is gone
            jiggleSegment(s);
        }
    }
}

struct NoticePanel {
    int top, bottom;
    std::uint8_t attr;
    bool blankFirstLine;
    const char* const* lines;
    int lineCount;
};

constexpr const char* aboutLines[] = {
    "    TALVEN is a self-running lesson that shows why mathematics is worth",
    "    learning. It is one title of the Lumenta series, made by Vostrel.",
    "    More about this program, this Linux edition and its maker is in the",
    "    README file that comes with it.",
};

constexpr const char* seriesLines[] = {
    "    This lesson belongs to the Lumenta series: short programs that each",
    "    take one subject and show, step by step, what it is good for. The",
    "    other titles of the series are KESTRI, MIRODA, PELSKA, ORVANE and FIRST.",
    "    We wrote the series because too many people give up on a subject",
    "    before anyone has shown them why it matters. Each title tries to give",
    "    that answer in a few minutes, with pictures rather than drill.",
    "    The whole series comes on one disk with its own installer. To order",
    "    it, write to Vostrel at the address shown in the credits, or see the",
    "    README for where this edition can be had.",
};

constexpr const char* warrantyLines[] = {
    " LIMITED WARRANTY: Vostrel warrants the disks this program comes on to be",
    " free of defects in materials and workmanship for ninety days from the date",
    " of purchase, and will replace a defective disk returned in that time free",
    " of charge. This is the only warranty given. The program itself is provided",
    " as it is, without any other warranty, express or implied, including any",
    " warranty of fitness for a particular purpose. Vostrel is not liable for",
    " any loss or damage that comes from using this program.",
};

constexpr NoticePanel noticePanels[] = {
    {1, 6, 0x4E, true, aboutLines, 4},
    {7, 16, 0x1F, false, seriesLines, 9},
    {17, 24, 0x70, false, warrantyLines, 7},
};

}  // namespace

void endShow() {
    closingSweep();
    showCredits();
}

void showCredits() {
    for (auto& s : state.creditSegment) s = {0, 0, 0, 0};  // outside the box: each gets a place
    state.jigglePhase = 0;
    graph::setWriteMode(graph::copyPut);
    drawCreditsLayout();
    animateSegments();

    if (console::readKey() == 0) console::readKey();  // nothing reaches the prompt
    graph::closeGraph();
    showNotice();
    platform::endProgram(platform::exitcode::ended);
}

void showNotice() {
    console::window(1, 1, 80, 25);
    console::textAttr(0x07);
    console::clrScr();
    for (const auto& panel : noticePanels) {
        console::window(2, panel.top, 79, panel.bottom);
        console::textAttr(panel.attr);
        console::clrScr();
        if (panel.blankFirstLine) console::writeLn();
        for (int i = 0; i < panel.lineCount; ++i) {
            // The last line has no line end, so the panel's bottom row stays empty.
            if (i + 1 < panel.lineCount)
                console::writeLn(panel.lines[i]);
            else
                console::write(panel.lines[i]);
        }
    }
    console::window(1, 1, 80, 25);
    console::textAttr(0x07);
    console::gotoXY(1, 24);
}

}  // namespace talven
