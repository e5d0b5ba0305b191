// Colour roles from the adapter's class, the substitutes that keep drawings visible on the
// black background, and the erase to the page colour.

#include <array>

#include "tests/talven_shell/shell_fixture.h"

namespace {

using namespace shelltest;

// In the roles' order: red, white, light gray, light green, green, magenta, cyan, light cyan,
// black, blue, light blue, dark gray, yellow.
using Roles = std::array<int, 13>;
constexpr Roles colourInks = {4, 15, 7, 10, 2, 5, 3, 11, 0, 1, 9, 8, 14};
constexpr Roles monoInks = {0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

Roles roles() {
    using namespace talven;
    return {state.inkRed,   state.inkWhite,   state.inkLightGray, state.inkLightGreen,
            state.inkGreen, state.inkMagenta, state.inkCyan,      state.inkLightCyan,
            state.inkBlack, state.inkBlue,    state.inkLightBlue, state.inkDarkGray,
            state.inkYellow};
}

TEST_F(ShellTest, RolesFollowTheAdaptersClass) {
    struct Case {
        int driver;
        bool colour;
    };
    const Case cases[] = {
        {1, false}, {2, false}, {3, true},   {4, true},  {5, false},  {6, true},   {7, false},
        {8, false}, {9, true},  {10, false}, {0, false}, {-2, false}, {11, false}, {-32768, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        talven::state.graphDriver = static_cast<std::int16_t>(c.driver);
        talven::setColourRoles();
        EXPECT_EQ(roles(), c.colour ? colourInks : monoInks);
        EXPECT_EQ(talven::monochromeClass(), !c.colour);
    }
}

TEST_F(ShellTest, SubstitutesAreLitOnlyOnTheMonochromeClass) {
    for (int driver : {graph::vga, graph::cga}) {
        SCOPED_TRACE(driver);
        talven::state.graphDriver = static_cast<std::int16_t>(driver);
        talven::setColourRoles();
        const bool mono = driver == graph::cga;
        // state.inkBlack itself is 0 on both classes; its substitute still follows the class.
        EXPECT_EQ(talven::litInk(talven::state.inkBlack), mono ? 15 : 0);
        EXPECT_EQ(talven::litInk(talven::state.inkLightCyan), mono ? 15 : 11);
        talven::setLitFill(talven::state.inkCyan, graph::hatchFill);
        const auto fill = graph::getFillSettings();
        EXPECT_EQ(fill.pattern, mono ? graph::hatchFill : graph::solidFill);
        EXPECT_EQ(fill.color, mono ? 15 : 3);
    }
}

TEST_F(ShellTest, EraseFillsSolidInThePageColourAndLeavesThatFill) {
    enterGraphics(graph::vga);
    graph::setFillStyle(graph::hatchFill, 4);
    graph::bar(0, 0, 639, 199);
    talven::eraseArea(20, 8, 633, 99);
    // The hatch was in colour 4: every lit pixel on the screen is the erased rectangle's.
    EXPECT_EQ(countColour(20, 8, 633, 99, 15), 614 * 92);
    EXPECT_EQ(countColour(0, 0, 639, 199, 15), 614 * 92);
    const auto fill = graph::getFillSettings();
    EXPECT_EQ(fill.pattern, graph::solidFill);
    EXPECT_EQ(fill.color, 15);
}

}  // namespace
