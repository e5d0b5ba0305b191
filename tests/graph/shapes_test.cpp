// Polygons, ellipses, arcs and circles.
#include <climits>
#include <cmath>
#include <set>
#include <utility>

#include "tests/graph/kit_fixture.h"

namespace {

using namespace graph;
using kittest::KitScreen;
using Rows = std::vector<std::string>;

TEST_F(KitScreen, FillPolyFillsThenOutlines) {
    setFillStyle(solidFill, 9);
    setColor(14);
    const Point triangle[] = {{10, 10}, {30, 10}, {20, 20}, {10, 10}};
    fillPoly(triangle);
    EXPECT_EQ(region(8, 9, 32, 21), (Rows{
                                        ".........................",
                                        "..EEEEEEEEEEEEEEEEEEEEE..",
                                        "...E99999999999999999E...",
                                        "....E999999999999999E....",
                                        ".....E9999999999999E.....",
                                        "......E99999999999E......",
                                        ".......E999999999E.......",
                                        "........E9999999E........",
                                        ".........E99999E.........",
                                        "..........E999E..........",
                                        "...........E9E...........",
                                        "............E............",
                                        ".........................",
                                    }));
}

TEST_F(KitScreen, TheShowsPolygons) {
    // The neck under the page: dotted in white, outlined in black, on a grey background.
    setFillStyle(solidFill, 7);
    bar(0, 100, 639, 170);
    setFillStyle(wideDotFill, 15);
    setColor(0);
    const Point neck[] = {{308, 160}, {38, 108}, {596, 108}, {332, 160}, {308, 160}};
    fillPoly(neck);
    EXPECT_EQ(getPixel(320, 112), 15);  // a dot of the pattern: (x % 8, y % 8) == (0, 0)
    EXPECT_EQ(getPixel(321, 112), 0);   // the pattern's background
    EXPECT_EQ(getPixel(38, 108), 0);    // outline
    EXPECT_EQ(getPixel(320, 160), 0);
    EXPECT_EQ(getPixel(30, 130), 7);  // outside: untouched
    EXPECT_EQ(getPixel(320, 161), 7);

    // The banknote: a bow-tie, pinched at x = 98.
    clearDevice();
    setFillStyle(solidFill, 10);
    setColor(2);
    const Point note[] = {{30, 10},  {80, 17},  {90, 20},  {98, 23},  {106, 20},
                          {116, 17}, {166, 10}, {166, 50}, {116, 43}, {106, 40},
                          {98, 37},  {90, 40},  {80, 43},  {30, 50},  {30, 10}};
    fillPoly(note);
    EXPECT_EQ(getPixel(98, 30), 10);
    EXPECT_EQ(getPixel(98, 23), 2);
    EXPECT_EQ(getPixel(98, 21), 0);
    EXPECT_EQ(getPixel(40, 30), 10);
    EXPECT_EQ(getPixel(160, 15), 10);
    EXPECT_EQ(getPixel(30, 30), 2);
    EXPECT_EQ(getPixel(166, 30), 2);
    EXPECT_EQ(getPixel(167, 30), 0);
}

TEST_F(KitScreen, PolygonsOfFewerThanThreePoints) {
    setFillStyle(solidFill, 9);
    setColor(14);
    fillPoly({});
    EXPECT_EQ(count(0), 640L * 200);
    const Point one[] = {{5, 5}};
    fillPoly(one);
    EXPECT_EQ(count(14), 1);
    EXPECT_EQ(getPixel(5, 5), 14);
    clearDevice();
    const Point two[] = {{10, 10}, {20, 14}};
    fillPoly(two);
    auto asPoly = pixels();
    clearDevice();
    line(10, 10, 20, 14);
    EXPECT_EQ(pixels(), asPoly);
    EXPECT_EQ(count(9), 0);
}

TEST_F(KitScreen, WildPolygonsFillWhatFallsOnTheScreen) {
    setFillStyle(solidFill, 9);
    setColor(14);
    const Point huge[] = {
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    fillPoly(huge);
    EXPECT_EQ(count(9), 640L * 200);
    clearDevice();
    const Point offScreen[] = {{-500, -500}, {-10, -400}, {-30, -1}};
    fillPoly(offScreen);
    EXPECT_EQ(count(0), 640L * 200);
    // A sliver from far away whose tip reaches the screen.
    const Point sliver[] = {{INT_MIN, 100}, {10, 99}, {10, 101}};
    fillPoly(sliver);
    EXPECT_EQ(getPixel(10, 100), 14);
    EXPECT_EQ(getPixel(0, 100), 9);
    EXPECT_EQ(getPixel(11, 100), 0);
}

TEST_F(KitScreen, EllipseOutline) {
    setColor(15);
    ellipse(10, 10, 0, 360, 4, 3);
    EXPECT_EQ(region(5, 6, 15, 14), (Rows{
                                        "...........",
                                        "...FFFFF...",
                                        "..F.....F..",
                                        ".F.......F.",
                                        ".F.......F.",
                                        ".F.......F.",
                                        "..F.....F..",
                                        "...FFFFF...",
                                        "...........",
                                    }));
}

TEST_F(KitScreen, ZeroRadiiGiveAPointOrALine) {
    struct Case {
        int rx, ry;
        long pixels;
    };
    const Case cases[] = {{0, 0, 1}, {3, 0, 7}, {0, 3, 7}, {-3, 0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << "x" << c.ry);
        clearDevice();
        setColor(15);
        ellipse(50, 50, 0, 360, c.rx, c.ry);
        EXPECT_EQ(count(15), c.pixels);
        EXPECT_EQ(getPixel(50, 50), 15);
        clearDevice();
        setFillStyle(solidFill, 4);
        fillEllipse(50, 50, c.rx, c.ry);
        EXPECT_EQ(count(15), c.pixels);  // the outline covers it all
    }
    clearDevice();
    circle(50, 50, 0);
    EXPECT_EQ(count(15), 1);
}

// Arcs are counter-clockwise from the start angle; the four axis points of a circle show
// which quarters an arc covers.
TEST_F(KitScreen, ArcsAsTheShowDrawsThem) {
    struct Case {
        int start, end;
        bool east, north, west, south;
    };
    const Case cases[] = {
        {0, 360, true, true, true, true},     {0, 180, true, true, true, false},
        {90, 270, false, true, true, true},   {270, 450, true, true, false, true},
        {60, 300, false, true, true, true},   {240, 480, true, true, false, true},
        {4, 166, false, true, false, false},  {240, 120, true, true, false, true},
        {420, 540, false, true, true, false}, {0, 720, true, true, true, true},
    };
    const int cx = 100, cy = 50, r = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.end);
        clearDevice();
        setColor(15);
        ellipse(cx, cy, c.start, c.end, r, r);
        EXPECT_EQ(getPixel(cx + r, cy) != 0, c.east);
        EXPECT_EQ(getPixel(cx, cy - r) != 0, c.north);
        EXPECT_EQ(getPixel(cx - r, cy) != 0, c.west);
        EXPECT_EQ(getPixel(cx, cy + r) != 0, c.south);
    }
}

TEST_F(KitScreen, ArcsArePartsOfTheirEllipse) {
    setColor(15);
    ellipse(100, 80, 0, 360, 34, 6);
    auto whole = pixels();
    clearDevice();
    ellipse(100, 80, 0, 180, 34, 6);
    for (int y = 81; y <= 86; ++y)
        for (int x = 60; x <= 140; ++x) ASSERT_EQ(getPixel(x, y), 0) << x << "," << y;
    ellipse(100, 80, 180, 360, 34, 6);
    EXPECT_EQ(pixels(), whole);
    // The mouth's lower arc leaves out the ends of the row through its centre.
    clearDevice();
    ellipse(100, 82, 4, 166, 34, 6);
    EXPECT_EQ(getPixel(134, 82), 0);
    EXPECT_EQ(getPixel(66, 82), 0);
    EXPECT_EQ(getPixel(100, 76), 15);
    EXPECT_EQ(getPixel(134, 81), 15);
}

// The ideal ellipse of radii (rx, ry) about (cx, cy), against pixels' squares.
struct IdealEllipse {
    double cx, cy, rx, ry;

    // Whether the curve passes through the closed square of side 1 about the pixel's
    // centre: its equation's left side, (X/rx)^2 + (Y/ry)^2, takes the value 1 on the
    // square, between its least and greatest value there.
    bool crosses(int x, int y) const {
        auto range = [](double from, double to, double r) {
            const double a = from / r, b = to / r;
            const double least = (a <= 0 && b >= 0) ? 0 : std::min(a * a, b * b);
            return std::pair{least, std::max(a * a, b * b)};
        };
        const auto [x0, x1] = range(x - cx - 0.5, x - cx + 0.5, rx);
        const auto [y0, y1] = range(y - cy - 0.5, y - cy + 0.5, ry);
        return x0 + y0 <= 1 && x1 + y1 >= 1;
    }

    // The pixels of the screen whose squares a point of the arc from `start` to `end`
    // degrees (counter-clockwise, up on the screen) lies in, give or take the step between
    // points: under a fiftieth of a pixel, where the curve crosses the screen.
    std::set<std::pair<int, int>> nearArc(double start, double end) const {
        std::set<std::pair<int, int>> near;
        const double from = start * M_PI / 180, to = end * M_PI / 180;
        const double coarse = 1 / std::max({rx, ry, 1.0});  // about a pixel along the curve
        const int fine = 50;
        const double slack = 1.0 / fine + 1e-9;
        auto at = [&](double t) { return std::pair{cx + rx * std::cos(t), cy - ry * std::sin(t)}; };
        for (double t0 = from; t0 < to + coarse; t0 += coarse) {
            const auto [x0, y0] = at(std::min(t0, to));
            if (x0 < -2 || x0 > 642 || y0 < -2 || y0 > 202) continue;
            for (int i = 0; i < fine; ++i) {
                const auto [px, py] = at(std::min(t0 + coarse * i / fine, to));
                for (int x = int(std::floor(px - 0.5 - slack));
                     x <= int(std::ceil(px + 0.5 + slack)); ++x)
                    for (int y = int(std::floor(py - 0.5 - slack));
                         y <= int(std::ceil(py + 0.5 + slack)); ++y)
                        if (std::abs(px - x) <= 0.5 + slack && std::abs(py - y) <= 0.5 + slack)
                            near.insert({x, y});
            }
        }
        return near;
    }
};

// Every pixel of an outline lies within half a pixel of the ideal curve, and of the part
// of it that an arc covers; an arc and the rest of its turn make the whole outline.
TEST_F(KitScreen, OutlinesLieWithinHalfAPixelOfTheIdealCurve) {
    struct Radii {
        int rx, ry;
    };
    const Radii radii[] = {{1, 1},  {2, 1},   {3, 3},   {4, 3},   {6, 6},  {7, 7},    {10, 4},
                           {34, 6}, {30, 13}, {60, 40}, {100, 3}, {3, 90}, {200, 95}, {16400, 90}};
    struct Angles {
        int start, end;
    };
    const Angles arcs[] = {{0, 360},   {0, 180},   {90, 270},  {45, 135}, {4, 166},
                           {240, 480}, {300, 420}, {350, 370}, {-30, 30}, {170, 190},
                           {720, 810}, {-90, 0},   {90, 90},   {37, 37},  {1, 359},
                           {60, 80},   {100, 110}, {181, 185}, {40, 50}};
    const int cx = 320, cy = 100;
    setColor(15);
    for (const auto& r : radii) {
        const IdealEllipse ideal{cx, cy, double(r.rx), double(r.ry)};
        clearDevice();
        ellipse(cx, cy, 0, 360, r.rx, r.ry);
        const auto whole = pixels();
        for (const auto& a : arcs) {
            // The arc, then the rest of the turn: each within half a pixel of its part.
            std::vector<std::uint8_t> both(whole.size(), 0);
            for (const auto& part : {a, Angles{a.end, a.start + 360}}) {
                SCOPED_TRACE(testing::Message()
                             << r.rx << "x" << r.ry << " " << part.start << "-" << part.end);
                clearDevice();
                ellipse(cx, cy, part.start, part.end, r.rx, r.ry);
                const auto drawn = pixels();
                const auto near = ideal.nearArc(part.start, part.end);
                int far = 0;
                for (int y = 0; y < 200; ++y)
                    for (int x = 0; x < 640; ++x) {
                        const std::size_t i = std::size_t(y) * 640 + std::size_t(x);
                        if (!drawn[i]) continue;
                        both[i] = drawn[i];
                        if (whole[i] && ideal.crosses(x, y) && near.count({x, y})) continue;
                        ADD_FAILURE() << "not on the outline near its part: " << x << "," << y;
                        if (++far > 5) break;
                    }
            }
            EXPECT_EQ(both, whole) << r.rx << "x" << r.ry << " " << a.start << "-" << a.end;
        }
    }
}

TEST_F(KitScreen, FillEllipseFillsThenOutlinesInTheCurrentColour) {
    setFillStyle(solidFill, 3);
    setColor(14);
    fillEllipse(20, 20, 8, 5);
    EXPECT_EQ(region(10, 15, 30, 27), (Rows{
                                          ".......EEEEEEE.......",
                                          ".....EE3333333EE.....",
                                          "...EE33333333333EE...",
                                          "...E3333333333333E...",
                                          "..E333333333333333E..",
                                          "..E333333333333333E..",
                                          "..E333333333333333E..",
                                          "...E3333333333333E...",
                                          "...EE33333333333EE...",
                                          ".....EE3333333EE.....",
                                          ".......EEEEEEE.......",
                                          ".....................",
                                          ".....................",
                                      }));
    clearDevice();
    setFillStyle(emptyFill, 3);  // the background colour inside
    setFillStyle(solidFill, 6);
    bar(0, 0, 40, 40);
    setFillStyle(emptyFill, 3);
    fillEllipse(20, 20, 8, 5);
    EXPECT_EQ(getPixel(20, 20), 0);
    EXPECT_EQ(getPixel(28, 20), 14);
    EXPECT_EQ(getPixel(35, 20), 6);
}

TEST_F(KitScreen, CirclesAreRoundOnTheScreen) {
    struct Case {
        int driver, mode, radius, rows;  // rows above and below the centre
    };
    const Case cases[] = {
        {vga, vgaLo, 12, 5}, {vga, vgaHi, 12, 12}, {ega, 1, 12, 9}, {hercMono, hercMonoHi, 30, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driver << "/" << c.mode);
        closeGraph();
        open(c.driver, c.mode);
        setColor(15);
        const int cx = 198, cy = 100;
        circle(cx, cy, c.radius);
        int lit = getMaxColor();
        EXPECT_EQ(getPixel(cx + c.radius, cy), lit);
        EXPECT_EQ(getPixel(cx - c.radius, cy), lit);
        EXPECT_EQ(getPixel(cx + c.radius + 1, cy), 0);
        EXPECT_EQ(getPixel(cx, cy - c.rows), lit);
        EXPECT_EQ(getPixel(cx, cy + c.rows), lit);
        EXPECT_EQ(getPixel(cx, cy - c.rows - 1), 0);
        EXPECT_EQ(getPixel(cx, cy + c.rows + 1), 0);
    }
}

// Shapes wholly on the screen take a path of their own; one that hangs over an edge must
// keep exactly the pixels it has there, whichever edge and whatever part of the turn.
TEST_F(KitScreen, ShapesOverAnEdgeKeepTheirPixels) {
    struct Shape {
        int start, end, rx, ry;  // end < 0: a circle of radius rx
    };
    const Shape shapes[] = {{0, 0, 30, -1},    {0, 360, 60, 40},  {0, 180, 60, 40},
                            {4, 166, 34, 6},   {80, 100, 25, 20}, {260, 280, 25, 20},
                            {300, 420, 40, 9}, {135, 315, 3, 7},  {45, 46, 50, 50},
                            {0, 90, 0, 12},    {90, 270, 17, 0}};
    // Centres that put the shape over the left, right, top and bottom edges.
    const int cx = 320, cy = 100;
    for (const Shape& shape : shapes) {
        auto draw = [&](int x, int y) {
            clearDevice();
            if (shape.ry < 0)
                circle(x, y, shape.rx);
            else
                ellipse(x, y, shape.start, shape.end, shape.rx, shape.ry);
        };
        draw(cx, cy);
        const auto whole = pixels();
        for (auto [x, y] :
             {std::pair{5, cy}, std::pair{634, cy}, std::pair{cx, 3}, std::pair{cx, 196}}) {
            draw(x, y);
            for (int sy = 0; sy < 200; ++sy)
                for (int sx = 0; sx < 640; ++sx) {
                    const int wx = sx - x + cx, wy = sy - y + cy;
                    const int want = wx >= 0 && wx < 640 && wy >= 0 && wy < 200
                                         ? whole[std::size_t(wy) * 640 + std::size_t(wx)]
                                         : 0;
                    ASSERT_EQ(getPixel(sx, sy), want)
                        << shape.start << ".." << shape.end << " " << shape.rx << "x" << shape.ry
                        << " at " << x << "," << y << ": " << sx << "," << sy;
                }
        }
    }
}

TEST_F(KitScreen, HugeEllipsesDrawOnlyWhatIsOnTheScreen) {
    setFillStyle(solidFill, 5);
    setColor(14);
    fillEllipse(320, 100, INT_MAX, INT_MAX);
    EXPECT_EQ(count(5), 640L * 200);
    clearDevice();
    fillEllipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // nowhere near
    EXPECT_EQ(count(0), 640L * 200);
    // The top of an ellipse a million pixels wide runs flat along row 100.
    ellipse(320, 1000100, 0, 360, 2000000, 1000000);
    long top = 0;
    for (int x = 0; x < 640; ++x) top += getPixel(x, 100) == 14;
    EXPECT_EQ(top, 640);
    EXPECT_EQ(count(14), 640);
    clearDevice();
    ellipse(320, 1000100, 45, 135, 2000000, 1000000);  // an arc of it
    EXPECT_EQ(count(14), 640);
    clearDevice();
    circle(320, 100, INT_MAX);
    circle(INT_MAX, INT_MAX, INT_MAX);
    EXPECT_EQ(count(14), 0);
}

}  // namespace
