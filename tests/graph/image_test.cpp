// Screen images: sizes, capture and the five ways of putting one back.
#include <climits>

#include "tests/graph/kit_fixture.h"

namespace {

using namespace graph;
using kittest::KitScreen;
using kittest::KitSetup;
using Rows = std::vector<std::string>;

// Sizes the buffer with imageSize and lets getImage fill it, so a refused size, which is 0, would
// leave an empty buffer. The result is a four-byte header followed by one byte for each pixel, and
// the tests below hand it to putImage unchanged.
std::vector<std::uint8_t> capture(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> buffer(imageSize(x1, y1, x2, y2));
    getImage(x1, y1, x2, y2, buffer);
    return buffer;
}

// Both corners belong to the rectangle, so 300..322 by 50..62 is 23 by 13 pixels, and with the
// header 303 bytes. A single point still takes 5. A size that cannot be held comes back as 0 with
// grError: 65536 by 65536 pixels is already 2^32 bytes before the header.
TEST_F(KitScreen, ImageSizes) {
    struct Case {
        int x1, y1, x2, y2;
        unsigned size;
    };
    const Case cases[] = {
        {300, 50, 322, 62, 4 + 23 * 13},    // the orbit's sprite
        {322, 62, 300, 50, 4 + 23 * 13},    // corners either way round
        {146, 66, 493, 135, 4 + 348 * 70},  // the early-exit dialog
        {5, 5, 5, 5, 5},
        {-10, -10, 700, 300, 4 + 711 * 311},  // off the screen too
    };
    for (const auto& c : cases) EXPECT_EQ(imageSize(c.x1, c.y1, c.x2, c.y2), c.size);
    EXPECT_EQ(graphResult(), grOk);
    EXPECT_EQ(imageSize(INT_MIN, 0, INT_MAX, 0), 0u);  // too large to hold
    EXPECT_EQ(graphResult(), grError);
    EXPECT_EQ(imageSize(0, 0, 65535, 65535), 0u);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(KitScreen, GetImageThenPutImageCopiesTheRectangle) {
    setFillStyle(xHatchFill, 12);
    bar(300, 50, 322, 62);
    auto sprite = capture(300, 50, 322, 62);
    putImage(10, 120, sprite, copyPut);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 23; ++x)
            ASSERT_EQ(getPixel(10 + x, 120 + y), getPixel(300 + x, 50 + y)) << x << "," << y;
    // The copy covers columns 10..32 and rows 120..132, so these are the first pixels past its
    // right and bottom edges.
    EXPECT_EQ(getPixel(33, 120), 0);
    EXPECT_EQ(getPixel(10, 133), 0);
}

// Take the second pixel, image 6 (0110) on screen 3 (0011): copy gives 6, xor 5, or 7, and 2. Not
// gives 9, the image's four bits inverted, whatever the screen held.
TEST_F(KitScreen, PutImageOperations) {
    // One row of four pixels: screen under it 0 3 5 15, image 6 6 0 15.
    auto paint = [](const int(&c)[4], int y) {
        for (int i = 0; i < 4; ++i) putPixel(i, y, c[i]);
    };
    paint({6, 6, 0, 15}, 0);
    auto image = capture(0, 0, 3, 0);
    struct Case {
        int op;
        const char* row;
    };
    const Case cases[] = {
        {copyPut, "66.F"}, {xorPut, "655."}, {orPut, "675F"}, {andPut, ".2.F"}, {notPut, "99F."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // Each put changes the row, so it is painted afresh for every operation. The image was
        // taken from row 0 and stays out of the way.
        paint({0, 3, 5, 15}, 10);
        putImage(0, 10, image, c.op);
        EXPECT_EQ(region(0, 10, 3, 10), (Rows{c.row}));
    }
    // No operation has the number 5, so the call must report an error.
    putImage(0, 10, image, 5);
    EXPECT_EQ(graphResult(), grError);
}

TEST_F(KitScreen, AnXorSpriteRemovesItselfWhenPutTwice) {
    setFillStyle(solidFill, 15);
    bar(0, 0, 639, 199);
    setFillStyle(solidFill, 0b0101);  // 10 XOR 15: the sprite XORed onto white gives 10
    fillEllipse(311, 56, 10, 4);
    auto sprite = capture(300, 50, 322, 62);
    bar(300, 50, 322, 62);
    setFillStyle(solidFill, 15);
    // The place where the sprite was drawn goes back to white, so the page saved next is white all
    // over.
    bar(300, 50, 322, 62);
    auto page = pixels();
    // The ball's centre (311, 56) is 11 right of and 6 below the sprite's corner, so it lands on
    // (80, 70). There 15 XOR 5 gives 10, and the second put gives 10 XOR 5, which is 15 again.
    putImage(69, 64, sprite, xorPut);
    EXPECT_EQ(getPixel(80, 70), 10);  // the ball shows in its wanted colour
    putImage(69, 64, sprite, xorPut);
    EXPECT_EQ(pixels(), page);
}

TEST_F(KitScreen, ImagesThatDoNotFitTheScreenAreClipped) {
    setFillStyle(solidFill, 7);
    bar(0, 0, 9, 9);
    auto block = capture(0, 0, 9, 9);
    clearDevice();
    struct Case {
        int x, y;
        long shown;
    };
    // The block is 10 by 10. At (-5, -5) a 5 by 5 corner remains, at (-9, 0) one column of ten.
    // The INT_MIN and INT_MAX positions would overflow an int if the block's size were added or
    // the position negated without care.
    const Case cases[] = {{-5, -5, 25},    {635, 195, 25},        {-9, 0, 10},
                          {639, 199, 1},   {640, 0, 0},           {0, 200, 0},
                          {INT_MIN, 5, 0}, {INT_MAX, INT_MAX, 0}, {5, INT_MIN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        clearDevice();
        putImage(c.x, c.y, block, copyPut);
        EXPECT_EQ(count(7), c.shown);
    }
    // Capturing off the screen reads the background there.
    putPixel(0, 0, 9);
    // Two by two pixels, of which only the last, (0, 0), is on the screen: four header bytes,
    // three background pixels, then the 9.
    auto edge = capture(-1, -1, 0, 0);
    EXPECT_EQ(edge.size(), 8u);
    EXPECT_EQ((std::vector<std::uint8_t>(edge.begin() + 4, edge.end())),
              (std::vector<std::uint8_t>{0, 0, 0, 9}));
}

TEST_F(KitScreen, MalformedBuffersAreRefused) {
    setFillStyle(solidFill, 7);
    bar(0, 0, 9, 9);
    auto block = capture(0, 0, 9, 9);
    clearDevice();
    // The header holds width and height less one, in two bytes each. The last buffer's pixel count
    // is 2^32, which wraps to 0 in 32 bits, so a careless length check would accept its three
    // pixels.
    std::vector<std::vector<std::uint8_t>> bad{
        {},
        {1, 0, 1},                          // a header cut short
        {block.begin(), block.end() - 1},   // one pixel short
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3},  // claims 65536 x 65536
    };
    for (const auto& b : bad) {
        putImage(0, 0, b, copyPut);
        EXPECT_EQ(graphResult(), grError);
    }
    EXPECT_EQ(count(0), 640L * 200);
    // One byte less than the 104 needed. The 0xAA filling shows that a refused getImage writes
    // nothing, not even the header.
    std::vector<std::uint8_t> small(imageSize(0, 0, 9, 9) - 1, 0xAA);
    getImage(0, 0, 9, 9, small);
    EXPECT_EQ(graphResult(), grError);
    EXPECT_EQ(small, std::vector<std::uint8_t>(small.size(), 0xAA));
}

TEST_F(KitSetup, TwoColourImagesKeepTheLowestBit) {
    open(cga, cgaHi);
    putPixel(0, 0, 1);
    auto lit = capture(0, 0, 1, 0);  // 1 0
    // Inverting 1 0 must give 0 1. All other bits of the inverted byte are dropped, or the first
    // pixel would read as 254.
    putImage(5, 5, lit, notPut);
    EXPECT_EQ(getPixel(5, 5), 0);
    EXPECT_EQ(getPixel(6, 5), 1);
    // Four zero bytes are the header of a single pixel. Its colour 14 is 1110 in binary, so the
    // lowest bit leaves 0.
    std::vector<std::uint8_t> foreign{0, 0, 0, 0, 14};  // a colour image's pixel
    putImage(8, 8, foreign, copyPut);
    EXPECT_EQ(getPixel(8, 8), 0);
}

}  // namespace
