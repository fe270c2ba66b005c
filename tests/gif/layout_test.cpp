#include "gif/gif_layout.h"

#include <gtest/gtest.h>

using namespace gif;

namespace {

GifLayoutOptions opts(bool stretch, bool ratio, bool bigOnly, bool tile, bool center) {
    GifLayoutOptions o;
    o.Stretch = stretch;
    o.StretchRatio = ratio;
    o.StretchBigOnly = bigOnly;
    o.Tile = tile;
    o.Center = center;
    return o;
}

}  // namespace

TEST(GifLayout, PaintRectangles) {
    struct Case {
        const char* name;
        GifLayoutOptions o;
        QSize control;
        QSize image;
        QRect expected;  // left, top, width, height
    } cases[] = {
        {"natural size",
         opts(false, false, false, false, false),
         {200, 100},
         {30, 20},
         {0, 0, 30, 20}},
        {"centred", opts(false, false, false, false, true), {101, 100}, {30, 21}, {35, 39, 30, 21}},
        {"centred, image larger: truncated towards zero",
         opts(false, false, false, false, true),
         {10, 10},
         {15, 13},
         {-2, -1, 15, 13}},
        {"stretch", opts(true, false, false, false, false), {200, 100}, {30, 20}, {0, 0, 200, 100}},
        {"stretch wins over ratio",
         opts(true, true, false, false, false),
         {200, 100},
         {100, 100},
         {0, 0, 200, 100}},
        {"tile", opts(false, false, false, true, false), {200, 100}, {30, 20}, {0, 0, 200, 100}},
        {"ratio, wide control",
         opts(false, true, false, false, false),
         {200, 100},
         {100, 100},
         {50, 0, 100, 100}},
        {"ratio, tall control",
         opts(false, true, false, false, false),
         {100, 300},
         {100, 100},
         {0, 100, 100, 100}},
        // Margins of 50.5: both edges round to even (50 and 150), where
        // rounding halves up would give 51 and 151.
        {"ratio, odd width",
         opts(false, true, false, false, false),
         {201, 100},
         {100, 100},
         {50, 0, 100, 100}},
        {"ratio, odd height",
         opts(false, true, false, false, false),
         {100, 201},
         {100, 100},
         {0, 50, 100, 100}},
        // Margins of 51.5 round up to 52 and 152.
        {"ratio, margin 51.5",
         opts(false, true, false, false, false),
         {203, 100},
         {100, 100},
         {52, 0, 100, 100}},
        {"ratio, 60 x 20",
         opts(false, true, false, false, false),
         {60, 20},
         {30, 20},
         {15, 0, 30, 20}},
        {"big only, control larger",
         opts(true, false, true, false, false),
         {200, 100},
         {30, 20},
         {0, 0, 30, 20}},
        {"big only, control smaller",
         opts(true, false, true, false, false),
         {20, 100},
         {30, 20},
         {0, 0, 20, 100}},
        {"big only, ratio, larger: centred falls back",
         opts(false, true, true, false, true),
         {200, 100},
         {30, 20},
         {85, 40, 30, 20}},
        {"same size: no stretch",
         opts(true, false, false, false, true),
         {30, 20},
         {30, 20},
         {0, 0, 30, 20}},
        {"no image", opts(true, false, false, false, false), {30, 20}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaintRect(c.o, c.control, c.image), c.expected) << c.name;
    }
}

TEST(GifLayout, StretchedFlag) {
    EXPECT_FALSE(IsStretched(opts(false, false, false, true, false), {50, 50}, {10, 10}));
    EXPECT_TRUE(IsStretched(opts(false, true, false, false, false), {50, 50}, {10, 10}));
    EXPECT_FALSE(IsStretched(opts(true, false, false, false, false), {10, 10}, {10, 10}));
    EXPECT_FALSE(IsStretched(opts(true, false, true, false, false), {10, 10}, {10, 9}));
    EXPECT_TRUE(IsStretched(opts(true, false, true, false, false), {10, 8}, {10, 9}));
}

TEST(GifLayout, TileOrigins) {
    const std::vector<QPoint> tiles = TileOrigins({100, 70}, {30, 30});
    ASSERT_EQ(tiles.size(), 12u);  // 4 × 3
    EXPECT_EQ(tiles.front(), QPoint(0, 0));
    EXPECT_EQ(tiles[1], QPoint(30, 0));
    EXPECT_EQ(tiles[4], QPoint(0, 30));
    EXPECT_EQ(tiles.back(), QPoint(90, 60));
    // An exact fit still adds the row and column past the edge.
    EXPECT_EQ(TileOrigins({60, 30}, {30, 30}).size(), 6u);
    EXPECT_TRUE(TileOrigins({60, 30}, {0, 30}).empty());
}

TEST(GifLayout, NearestNeighbourStretch) {
    QImage src(3, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(10, 0, 0));
    src.setPixel(1, 0, qRgb(20, 0, 0));
    src.setPixel(2, 0, qRgb(30, 0, 0));
    const QImage wide = StretchNearest(src, {7, 2});
    ASSERT_EQ(wide.size(), QSize(7, 2));
    // x -> x × 3 div 7: 0 0 0 1 1 2 2
    const int expected[7] = {10, 10, 10, 20, 20, 30, 30};
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(qRed(wide.pixel(x, 1)), expected[x]) << x;
    }
    const QImage narrow = StretchNearest(src, {2, 1});
    EXPECT_EQ(qRed(narrow.pixel(0, 0)), 10);
    EXPECT_EQ(qRed(narrow.pixel(1, 0)), 20);  // 1 × 3 div 2 = 1
}
