// The stretching block copy and the rounding rule, against hand-computed rows.

#include "raster/rounding.h"
#include "raster/stretch_copy.h"
#include "reference_model.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace raster;

namespace {

// A one-row source "ABCDE..." and a destination of dots.
QImage Letters(const std::string& letters) {
    QImage image(int(letters.size()), 1, QImage::Format_RGB32);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        image.setPixel(int(i), 0, qRgb(letters[i], 0, 0));
    }
    return image;
}

std::string Row(const QImage& image) {
    std::string s;
    for (int x = 0; x < image.width(); ++x) {
        s += char(qRed(image.pixel(x, 0)));
    }
    return s;
}

struct CopyCase {
    const char* name;
    int destinationWidth;
    Rect dst;
    std::string source;
    Rect src;
    std::string expected;
};

const CopyCase kCopies[] = {
    {"one to one", 4, {0, 0, 4, 1}, "ABCD", {0, 0, 4, 1}, "ABCD"},
    {"mirrored", 4, {4, 0, 0, 1}, "ABCD", {0, 0, 4, 1}, "DCBA"},
    {"mirrored from the source", 4, {0, 0, 4, 1}, "ABCD", {4, 0, 0, 1}, "DCBA"},
    {"reversed alike keeps the orientation", 4, {4, 0, 0, 1}, "ABCD", {4, 0, 0, 1}, "ABCD"},
    {"enlarged", 8, {0, 0, 8, 1}, "ABCD", {0, 0, 4, 1}, "AABBCCDD"},
    {"reduced takes every k-th", 2, {0, 0, 2, 1}, "ABCDE", {0, 0, 5, 1}, "AC"},
    {"reduced and mirrored", 2, {2, 0, 0, 1}, "ABCD", {0, 0, 4, 1}, "CA"},
    {"enlarged, reversed alike, counts from the right", 3, {3, 0, 0, 1}, "AB", {2, 0, 0, 1}, "ABB"},
    {"left of the destination is clipped", 3, {-2, 0, 3, 1}, "ABCDE", {0, 0, 5, 1}, "CDE"},
    {"outside the source reads nothing", 4, {0, 0, 4, 1}, "ABCD", {-1, 0, 3, 1}, ".ABC"},
    {"past the source's end reads nothing", 4, {0, 0, 4, 1}, "ABCD", {2, 0, 6, 1}, "CD.."},
    {"empty source", 4, {0, 0, 4, 1}, "ABCD", {2, 0, 2, 1}, "...."},
    {"empty destination", 4, {3, 0, 3, 1}, "ABCD", {0, 0, 4, 1}, "...."},
    {"other rows are not touched", 4, {0, 1, 4, 2}, "ABCD", {0, 0, 4, 1}, "...."},
    {"a 2^32-wide destination", 3, {INT_MIN, 0, INT_MAX, 1}, "ABCD", {0, 0, 4, 1}, "CCC"},
    {"a destination far to the right",
     3,
     {3LL << 40, 0, (3LL << 40) + 5, 1},
     "ABCD",
     {0, 0, 4, 1},
     "..."},
};

TEST(StretchCopy, HandComputedRows) {
    for (const CopyCase& c : kCopies) {
        QImage dst = Letters(std::string(std::size_t(c.destinationWidth), '.'));
        StretchCopy(dst, c.dst, Letters(c.source), c.src);
        EXPECT_EQ(Row(dst), c.expected) << c.name;
    }
}

TEST(StretchCopy, VerticalAxisFollowsTheSameRule) {
    QImage src(1, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        src.setPixel(0, y, qRgb('A' + y, 0, 0));
    }
    QImage dst(1, 6, QImage::Format_RGB32);
    dst.fill(qRgb('.', 0, 0));
    StretchCopy(dst, {0, 6, 1, 0}, src, {0, 0, 1, 3});  // reversed, enlarged
    std::string col;
    for (int y = 0; y < 6; ++y) {
        col += char(qRed(dst.pixel(0, y)));
    }
    EXPECT_EQ(col, "CCBBAA");
}

TEST(StretchCopy, AgreesWithThePixelByPixelModel) {
    // Every extent from -7 to 7 on both sides, at a few offsets, on a 6 x 5
    // destination from a 5 x 4 source.
    const QImage src = testimages::Picture(5, 4);
    const ref::Grid srcGrid = ref::Grid::of(src);
    for (int dl = -2; dl <= 4; dl += 3) {
        for (int dw = -7; dw <= 7; ++dw) {
            for (int sl = -1; sl <= 3; sl += 2) {
                for (int sw = -7; sw <= 7; sw += 2) {
                    const Rect d{dl, dl + 1, dl + dw, 3 - dw / 2};
                    const Rect s{sl, 0, sl + sw, 4};
                    QImage dst = testimages::Page(6, 5);
                    ref::Grid model = ref::Grid::of(dst);
                    StretchCopy(dst, d, src, s);
                    ref::Copy(model, {d.left, d.top, d.right, d.bottom}, srcGrid,
                              {s.left, s.top, s.right, s.bottom});
                    ASSERT_EQ(testimages::Difference(dst, model.toImage()), "")
                        << dl << " " << dw << " " << sl << " " << sw;
                }
            }
        }
    }
}

TEST(CopyBatch, GivesThePageOfTheCopiesDrawnInOrder) {
    const QImage src = testimages::Picture(7, 5);
    // Overlapping one-to-one copies with one offset, then a scaled one, then
    // one-to-one copies with another offset: the later ones must win.
    const std::pair<Rect, Rect> copies[] = {
        {{1, 0, 5, 3}, {0, 0, 4, 3}}, {{3, 1, 8, 5}, {2, 1, 7, 5}}, {{6, 4, 2, 1}, {5, 4, 1, 1}},
        {{0, 0, 8, 2}, {0, 0, 7, 5}}, {{0, 1, 4, 4}, {1, 0, 5, 3}}, {{2, 2, 7, 6}, {3, 1, 8, 5}},
    };
    QImage batched = testimages::Page(8, 6);
    QImage sequential = batched;
    {
        CopyBatch batch(PixelView::of(batched), ConstPixelView::of(src));
        for (const auto& [d, s] : copies) {
            batch.copy(d, s);
        }
    }
    for (const auto& [d, s] : copies) {
        StretchCopy(sequential, d, src, s);
    }
    EXPECT_EQ(testimages::Difference(batched, sequential), "");
}

TEST(CopyPixels, EveryLengthCopiesExactlyItsPixels) {
    for (int n = 0; n <= 70; ++n) {
        std::vector<std::uint32_t> src(80), dst(80, 0xDEADBEEF);
        for (int i = 0; i < 80; ++i) {
            src[std::size_t(i)] = 0x1000u + std::uint32_t(i);
        }
        CopyPixels(dst.data() + 3, src.data() + 5, n);
        for (int i = 0; i < 80; ++i) {
            const bool inside = i >= 3 && i < 3 + n;
            ASSERT_EQ(dst[std::size_t(i)], inside ? 0x1000u + std::uint32_t(i + 2) : 0xDEADBEEF)
                << "length " << n << ", pixel " << i;
        }
    }
}

TEST(Rounding, HalvesGoToEven) {
    struct Case {
        double v;
        std::int64_t rounded;
    } cases[] = {{2.5, 2},   {3.5, 4},    {0.5, 0},    {1.5, 2},     {-2.5, -2},
                 {-3.5, -4}, {2.4999, 2}, {2.5001, 3}, {33.333, 33}, {-0.5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.v), c.rounded) << c.v;
    }
    EXPECT_EQ(Half(5), 2);
    EXPECT_EQ(Half(7), 4);
    EXPECT_EQ(Half(-3), -2);
    EXPECT_EQ(Half(9), 4);
}

}  // namespace
