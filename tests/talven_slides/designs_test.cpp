// The orbit and the starfield: their geometry, their key handling and their traces.
#include "slide_fixture.h"
#include "talven/slides/slides.h"
#include "talven/slides/slides_testing.h"

namespace slidetest {
namespace {

using namespace talven;
namespace sf = talven::starfield;

// Trace pixels worked out by hand from the orbit's formulas for the 640x200 modes
// (r = 0.4167: b = 10, tilt 0.327 rad), away from the planet and the ball.
TEST_F(SlideTest, OrbitTraceFollowsItsFormulas) {
    typeKeys(1);
    orbitDesign();
    const Frame f = screen();
    struct Probe {
        int step, x, y;
    };
    for (Probe p : {Probe{0, 226, 24}, Probe{90, 153, 73}, Probe{270, 147, 27}})
        EXPECT_EQ(at(f, p.x, p.y), 12) << "step " << p.step;
}

// A key typed during the trace: trace, planet and ball are all drawn, the design returns
// before its first move with the ball at (69,64), and the key is left for the driver.
TEST_F(SlideTest, OrbitWithAKeyPendingStopsBeforeTheFirstMove) {
    typeKeys(1);
    orbitDesign();
    const Frame f = screen();
    EXPECT_EQ(at(f, 69 + 11, 64 + 6), state.inkLightGreen) << "ball at its start";
    EXPECT_EQ(at(f, 150, 50), state.inkCyan) << "planet";
    for (int y = 50; y <= 62; ++y)
        for (int x = 300; x <= 322; ++x)
            ASSERT_EQ(at(f, x, y), state.inkWhite) << "construction area wiped";
    EXPECT_EQ(platform::keyQueue().size(), 1u) << "the key is not read";
    EXPECT_TRUE(framesAtKey.empty());
}

TEST_F(SlideTest, OrbitBallMovesAlongTheTraceUntilAKey) {
    host->keyAt(50 * 40);
    orbitDesign();
    const Frame f = screen();
    EXPECT_EQ(at(f, 69 + 11, 64 + 6), state.inkWhite) << "the ball left its start";
    int ball = 0;
    for (int y = 0; y <= 100; ++y)
        for (int x = 0; x < 320; ++x) ball += at(f, x, y) == state.inkLightGreen;
    EXPECT_GT(ball, 100) << "one whole ball somewhere on the orbit";
    EXPECT_LT(ball, 400) << "and only one";
}

TEST_F(SlideTest, OrbitOnTheMonochromeClassShowsABlackBallOnTheWhitePage) {
    startShow(graph::cga);
    typeKeys(1);
    orbitDesign();
    const Frame f = screen();
    const std::uint8_t lit = at(f, 5, 2);  // the white page, as the two-colour mode keeps it
    EXPECT_NE(at(f, 69 + 11, 64 + 8), lit) << "ball";
    EXPECT_EQ(at(f, 69 + 1, 64 + 1), lit) << "the sprite's corners leave the page";
}

TEST_F(SlideTest, StarfieldWithAKeyPendingDrawsNoStar) {
    typeKeys(1);
    starfieldDesign();
    ASSERT_EQ(framesAtKey.size(), 1u);
    const Frame& shown = framesAtKey.front();
    for (int y = sf::boxTop; y <= sf::boxBottom; ++y)
        for (int x = sf::boxLeft; x <= sf::boxRight; ++x) ASSERT_EQ(at(shown, x, y), 0);
}

// Streaming for a while, the stars keep to the box: one lit pixel each at most, nothing left
// outside it, and after the key the page is erased whole.
TEST_F(SlideTest, StarsLeaveNothingBehindOutsideTheBox) {
    typeKeys(1);
    orbitDesign();
    waitKey();
    const Frame before = screen();
    host->keyAt(host->clock().now() + 4000);
    starfieldDesign();
    ASSERT_EQ(framesAtKey.size(), 2u);
    const Frame& shown = framesAtKey.back();
    int lit = 0;
    for (int y = sf::boxTop; y <= sf::boxBottom; ++y)
        for (int x = sf::boxLeft; x <= sf::boxRight; ++x) lit += at(shown, x, y) != 0;
    EXPECT_GT(lit, 0);
    EXPECT_LE(lit, 20);
    const Rect box{sf::boxLeft, sf::boxTop, sf::boxRight, sf::boxBottom};
    EXPECT_EQ(strayPixels(before, shown, Rect{0, 0, 639, 199}, {box}), 0);
    EXPECT_EQ(graph::getPixel(100, 50), state.inkWhite) << "the whole page erased";
}

struct Walk {
    int spawnX, spawnY;
    int dxSign, dySign;  // the direction every step must keep (0: that coordinate stays)
};

class StarWalk : public SlideTest, public ::testing::WithParamInterface<Walk> {};

// On the centre column a star moves straight up whichever side of the centre it starts on;
// on the centre row it moves horizontally, away from the centre.
TEST_P(StarWalk, StarsMoveAwayFromTheCentreAlongTheirRay) {
    const Walk w = GetParam();
    graph::setWriteMode(graph::xorPut);
    sf::Star star;
    sf::placeAt(star, w.spawnX, w.spawnY);
    const double r = 1000.0 / 2400.0;  // 640x200
    sf::move(star, r);
    EXPECT_EQ(star.x, w.spawnX);
    EXPECT_EQ(star.y, w.spawnY);
    for (int i = 0; i < 12; ++i) {
        int x = star.x, y = star.y;
        sf::move(star, r);
        ASSERT_EQ(star.step, i + 2) << "still the same star";
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        if (w.dxSign == 0) {
            EXPECT_EQ(star.x, x);
        } else {
            EXPECT_NE(sign(star.x - x), -w.dxSign);
        }
        if (w.dySign == 0) {
            EXPECT_EQ(star.y, y);
        } else {
            EXPECT_NE(sign(star.y - y), -w.dySign);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rays, StarWalk,
                         ::testing::Values(Walk{475, 80, 0, -1}, Walk{475, 20, 0, -1},
                                           Walk{400, 50, -1, 0}, Walk{560, 50, 1, 0}));

TEST_F(SlideTest, AStarOnTheCentreColumnBelowTheCentreRisesThroughTheCentreRow) {
    sf::Star star;
    sf::placeAt(star, 475, 90);
    const double r = 1000.0 / 2400.0;
    bool crossed = false;
    for (int i = 0; i < 200 && star.step == i; ++i) {
        sf::move(star, r);
        crossed = crossed || star.y < sf::centreY;
    }
    EXPECT_TRUE(crossed);
}

}  // namespace
}  // namespace slidetest
