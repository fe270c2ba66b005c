#include "media/masked_image_list.h"
#include "media/media_toolbox.h"
#include "media/pixels.h"
#include "support/test_lang.h"

#include <gtest/gtest.h>

using namespace media;

namespace {

WinColour at(const QImage& img, int x, int y) { return FromQRgb(img.pixel(x, y)); }

QImage solid(int w, int h, WinColour c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ToQRgb(c));
    return img;
}

const core::LangTable kLang = mediatest::EnglishTable();
const MessageLookup kMsg = mediatest::LookupOf(kLang);

}  // namespace

TEST(Colours, WindowsValuesKeepRedInTheLowByte) {
    EXPECT_EQ(RgbColour(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(RgbColour(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(ToQRgb(kClRed), qRgb(255, 0, 0));
    EXPECT_EQ(FromQRgb(qRgb(1, 2, 3)), RgbColour(1, 2, 3));
    EXPECT_EQ(ToQColor(kClMaroon), QColor(128, 0, 0));
    EXPECT_EQ(FromStored(255), kClRed);
}

TEST(Gradient, RoundingIsHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(5, 2), 2);     // 2.5
    EXPECT_EQ(RoundHalfEven(7, 2), 4);     // 3.5
    EXPECT_EQ(RoundHalfEven(-5, 2), -2);
    EXPECT_EQ(RoundHalfEven(2550, 100), 26);  // 25.5
    EXPECT_EQ(RoundHalfEven(7650, 100), 76);  // 76.5
}

TEST(Gradient, StepColoursBlackToWhite) {
    // i × 2.55 with halves to even: the ties fall at i = 10, 30, 50, 70, 90.
    const std::pair<int, int> steps[] = {{0, 0},    {1, 3},    {2, 5},    {10, 26}, {30, 76},
                                         {50, 128}, {70, 178}, {90, 230}, {99, 252}, {100, 255}};
    for (const auto& [i, v] : steps) {
        EXPECT_EQ(GradientStepColour(kClBlack, kClWhite, i), RgbColour(v, v, v)) << i;
    }
    // Each component on its own, and downwards.
    EXPECT_EQ(GradientStepColour(RgbColour(200, 0, 10), RgbColour(100, 50, 10), 50),
              RgbColour(150, 25, 10));
}

TEST(Gradient, VerticalBandsOver200Pixels) {
    QImage img(200, 3, QImage::Format_RGB32);
    FillGradient(img, kClBlack, kClWhite, GradientKind::Vertical);
    // Band i covers x in [2i, 2i + 2).
    for (int i : {0, 10, 30, 99}) {
        const WinColour c = GradientStepColour(kClBlack, kClWhite, i);
        EXPECT_EQ(at(img, 2 * i, 1), c) << i;
        EXPECT_EQ(at(img, 2 * i + 1, 2), c) << i;
    }
    // The last band (i = 100) lies past the right edge: the edge shows step
    // 99, 252, not white.
    EXPECT_EQ(at(img, 199, 0), RgbColour(252, 252, 252));
}

TEST(Gradient, BandEdgesRoundHalvesToEven) {
    // Width 50: band i covers round(i / 2) to round((i + 1) / 2); band 0 ends
    // at round(0.5) = 0 and is empty, band 1 covers x = 0 and band 2, ending
    // at round(1.5) = 2, covers x = 1.
    QImage img(50, 1, QImage::Format_RGB32);
    const WinColour c1 = RgbColour(0, 0, 0), c2 = RgbColour(200, 100, 0);
    FillGradient(img, c1, c2, GradientKind::Vertical);
    EXPECT_EQ(at(img, 0, 0), GradientStepColour(c1, c2, 1));
    EXPECT_EQ(at(img, 1, 0), GradientStepColour(c1, c2, 2));
    // Bands 3 (from round(1.5) = 2 to round(2) = 2) and 4 (to round(2.5) = 2)
    // are empty: x = 2 is band 5.
    EXPECT_EQ(at(img, 2, 0), GradientStepColour(c1, c2, 5));
    EXPECT_EQ(at(img, 49, 0), GradientStepColour(c1, c2, 98));
}

TEST(Gradient, HorizontalBandsRunDownwards) {
    QImage img(4, 100, QImage::Format_RGB32);
    FillGradient(img, kClBlue, kClBlack, GradientKind::Horizontal);
    EXPECT_EQ(at(img, 0, 0), kClBlue);
    EXPECT_EQ(at(img, 3, 50), GradientStepColour(kClBlue, kClBlack, 50));
    EXPECT_EQ(at(img, 2, 99), GradientStepColour(kClBlue, kClBlack, 99));
}

TEST(Gradient, CirclesEndWithColourTwoInTheCentre) {
    QImage img(200, 200, QImage::Format_RGB32);
    FillGradient(img, kClRed, kClBlue, GradientKind::Circles);
    // The corners lie outside the largest circle: colour 1.
    EXPECT_EQ(at(img, 0, 0), kClRed);
    EXPECT_EQ(at(img, 199, 199), kClRed);
    // Circle 100 has radius 1: the 2 × 2 pixels about the centre.
    for (int x : {99, 100}) {
        for (int y : {99, 100}) {
            EXPECT_EQ(at(img, x, y), kClBlue);
        }
    }
    EXPECT_EQ(at(img, 98, 99), GradientStepColour(kClRed, kClBlue, 99));
    // On the horizontal through the centre, circle 1 (radius 100) touches
    // the left edge.
    EXPECT_EQ(at(img, 0, 100), GradientStepColour(kClRed, kClBlue, 1));
}

TEST(Gradient, SmallCirclesFollowTheAlgorithm) {
    // Width 100: circle 100 has radius 0.5, its box round(49.5) to round(50.5),
    // 50 to 50, which is empty, so the centre keeps step 99.
    QImage img(100, 100, QImage::Format_RGB32);
    FillGradient(img, kClBlack, kClWhite, GradientKind::Circles);
    EXPECT_EQ(at(img, 49, 49), GradientStepColour(kClBlack, kClWhite, 99));
    EXPECT_EQ(at(img, 50, 50), GradientStepColour(kClBlack, kClWhite, 99));
}

TEST(Gradient, KindFromTheLanguageTable) {
    EXPECT_EQ(GradientKindOfText("Left to right", kMsg), GradientKind::Vertical);
    EXPECT_EQ(GradientKindOfText("Top to bottom", kMsg), GradientKind::Horizontal);
    EXPECT_EQ(GradientKindOfText("Circular", kMsg), GradientKind::Circles);
    EXPECT_EQ(GradientKindOfText("anything", kMsg), GradientKind::Circles);
}

TEST(Gradient, TargetIsClearedToItsClientSize) {
    PictureTarget c(30, 20);
    c.Picture = solid(5, 5, kClRed);
    FillGradient(c, kClBlack, kClWhite, GradientKind::Horizontal);
    EXPECT_EQ(c.Picture.size(), QSize(30, 20));
    FillColour(c, kClGreen);
    EXPECT_EQ(c.Picture.size(), QSize(30, 20));
    EXPECT_EQ(at(c.Picture, 29, 19), kClGreen);
}

TEST(Effects, EachFilterOnKnownColours) {
    struct Case {
        const char* filter;
        WinColour in;
        WinColour out;
    };
    const WinColour grey = RgbColour(100, 101, 51);
    const Case cases[] = {
        {"Red tint", grey, RgbColour(177, 50, 25)},
        {"Lime tint", grey, RgbColour(50, 178, 25)},
        {"Green tint", grey, RgbColour(50, 114, 25)},
        {"Aqua tint", grey, RgbColour(50, 178, 153)},
        {"Blue tint", grey, RgbColour(50, 50, 153)},
        {"Maroon tint", grey, RgbColour(114, 50, 25)},
        {"Yellow tint", grey, RgbColour(177, 178, 25)},
        {"Purple tint", grey, RgbColour(114, 50, 89)},
        {"Lighten 50%", grey, RgbColour(177, 178, 153)},
        {"Lighten 25%", grey, RgbColour(138, 139, 102)},  // (3p + 255) div 4
        {"Darken 50%", grey, RgbColour(50, 50, 25)},
        {"Darken 25%", grey, RgbColour(75, 75, 38)},      // 3p div 4
        {"Negative", grey, RgbColour(155, 154, 204)},
        {"Negative", kClWhite, kClBlack},
        {"Lighten 50%", kClWhite, kClWhite},
        {"Darken 25%", kClBlack, kClBlack},
    };
    for (const Case& c : cases) {
        PictureTarget t(3, 2);
        t.Picture = solid(3, 2, c.in);
        ApplyPictureEffect(t, c.filter, kMsg);
        EXPECT_EQ(at(t.Picture, 2, 1), c.out) << c.filter;
        EXPECT_EQ(qAlpha(t.Picture.pixel(0, 0)), 255) << c.filter;
    }
}

TEST(Effects, OtherFiltersChangeNothing) {
    for (const char* filter : {"No filter", "Transparent white", "Transparent black",
                               "Transparent corner colour", "unknown"}) {
        PictureTarget t(2, 2);
        t.Picture = solid(2, 2, RgbColour(10, 20, 30));
        ApplyPictureEffect(t, filter, kMsg);
        EXPECT_EQ(at(t.Picture, 1, 1), RgbColour(10, 20, 30)) << filter;
    }
}

TEST(Effects, BlendsWorkOnPicturesWithPaddedLines) {
    // A picture whose lines are not contiguous (a view into a larger one).
    QImage big = solid(8, 4, RgbColour(0, 0, 0));
    QImage view(big.bits(), 5, 4, big.bytesPerLine(), QImage::Format_RGB32);
    ApplyPictureEffect(view, PictureEffect{PictureEffect::Kind::Blend50, kClWhite});
    EXPECT_EQ(at(big, 4, 3), RgbColour(127, 127, 127));
    EXPECT_EQ(at(big, 5, 3), kClBlack);
}

TEST(Transparency, FilterChoosesTheColour) {
    media::MediaHost host;
    host.message = kMsg;
    MediaToolbox toolbox(host);
    PictureTarget c(4, 3);
    c.Picture = solid(4, 3, kClRed);
    c.Picture.setPixel(0, 2, ToQRgb(kClAqua));  // the bottom-left pixel

    toolbox.ApplyTransparencyFilter(c, "Transparent white");
    EXPECT_TRUE(c.Transparent);
    EXPECT_EQ(c.TransparentColour, kClWhite);
    EXPECT_EQ(toolbox.CurrentTransparentColour, kClWhite);

    toolbox.ApplyTransparencyFilter(c, "Transparent black");
    EXPECT_EQ(toolbox.CurrentTransparentColour, kClBlack);

    toolbox.ApplyTransparencyFilter(c, "Transparent corner colour");
    EXPECT_EQ(toolbox.CurrentTransparentColour, kClAqua);
    EXPECT_EQ(c.EffectiveTransparentColour(), kClAqua);

    toolbox.ApplyTransparencyFilter(c, "Red tint");
    EXPECT_FALSE(c.Transparent);
    EXPECT_EQ(toolbox.CurrentTransparentColour, kClNone);
    EXPECT_EQ(c.TransparentColour, kClAqua);  // left as it was
}

TEST(Transparency, AutomaticColourIsTheBottomLeftPixel) {
    PictureTarget c(3, 3);
    c.Picture = solid(3, 3, kClWhite);
    c.Picture.setPixel(0, 2, ToQRgb(kClPurple));
    EXPECT_EQ(c.EffectiveTransparentColour(), kClPurple);
    EXPECT_EQ(BottomLeftColour(QImage()), kClNone);
}

TEST(ReplaceColour, OnlyExactMatches) {
    QImage img = solid(3, 1, RgbColour(10, 10, 10));
    img.setPixel(1, 0, ToQRgb(RgbColour(10, 10, 11)));
    ReplaceColour(img, RgbColour(10, 10, 10), kClYellow);
    EXPECT_EQ(at(img, 0, 0), kClYellow);
    EXPECT_EQ(at(img, 1, 0), RgbColour(10, 10, 11));
    EXPECT_EQ(at(img, 2, 0), kClYellow);
}

TEST(MaskedImageList, ExactKeyAndBothDrawingStyles) {
    MaskedImageList list(2, 1);
    QImage pic(2, 1, QImage::Format_RGB32);
    pic.setPixel(0, 0, ToQRgb(kClWhite));
    pic.setPixel(1, 0, ToQRgb(RgbColour(254, 255, 255)));  // one step off the key
    ASSERT_EQ(list.AddMasked(pic, kClWhite), 0);
    EXPECT_TRUE(list.IsMasked(0, 0, 0));
    EXPECT_FALSE(list.IsMasked(0, 1, 0));

    QImage canvas = solid(3, 1, kClBlack);
    list.Draw(canvas, 1, 0, 0, MaskedImageList::DrawingStyle::Transparent);
    EXPECT_EQ(at(canvas, 1, 0), kClBlack);
    EXPECT_EQ(at(canvas, 2, 0), RgbColour(254, 255, 255));
    list.Draw(canvas, 1, 0, 0, MaskedImageList::DrawingStyle::Normal);
    EXPECT_EQ(at(canvas, 1, 0), kClWhite);
    // Clipped at the edge; an index outside the list draws nothing.
    list.Draw(canvas, -1, 0, 0, MaskedImageList::DrawingStyle::Normal);
    EXPECT_EQ(at(canvas, 0, 0), RgbColour(254, 255, 255));
    list.Draw(canvas, 0, 0, 5, MaskedImageList::DrawingStyle::Normal);
    // A picture of another size is refused.
    EXPECT_EQ(list.AddMasked(solid(3, 1, kClRed), std::nullopt), -1);
}

// The pictures leave the list for the caller, the empty entries with
// nothing; the list is empty after.
TEST(MaskedImageList, TakePicturesHandsThemOver) {
    MaskedImageList list(1, 1);
    ASSERT_EQ(list.AddMasked(solid(1, 1, kClRed), std::nullopt), 0);
    ASSERT_EQ(list.AddEmpty(), 1);
    ASSERT_EQ(list.AddMasked(solid(1, 1, kClBlue), kClBlue), 2);
    std::vector<QImage> taken{solid(1, 1, kClWhite)};
    list.TakePictures(taken);
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(at(taken[1], 0, 0), kClRed);
    EXPECT_EQ(at(taken[2], 0, 0), kClBlue);
}

// Entries leave the list from any place and can be replaced with a new
// mask; an empty entry keeps its place and draws nothing; indices outside
// the list change nothing.
TEST(MaskedImageList, DeleteReplaceAndEmptyEntries) {
    MaskedImageList list(1, 1);
    ASSERT_EQ(list.AddMasked(solid(1, 1, kClRed), std::nullopt), 0);
    ASSERT_EQ(list.AddEmpty(), 1);
    ASSERT_EQ(list.AddMasked(solid(1, 1, kClBlue), std::nullopt), 2);
    EXPECT_FALSE(list.HasPicture(1));
    QImage canvas = solid(1, 1, kClBlack);
    list.Draw(canvas, 0, 0, 1, MaskedImageList::DrawingStyle::Normal);
    EXPECT_EQ(at(canvas, 0, 0), kClBlack);

    EXPECT_TRUE(list.Delete(0));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.HasPicture(0));
    EXPECT_TRUE(list.Replace(0, solid(1, 1, kClWhite), kClWhite));
    EXPECT_TRUE(list.IsMasked(0, 0, 0));
    list.Draw(canvas, 0, 0, 0, MaskedImageList::DrawingStyle::Transparent);
    EXPECT_EQ(at(canvas, 0, 0), kClBlack);
    list.Draw(canvas, 0, 0, 1, MaskedImageList::DrawingStyle::Normal);
    EXPECT_EQ(at(canvas, 0, 0), kClBlue);

    EXPECT_FALSE(list.Replace(0, solid(2, 1, kClRed), std::nullopt)) << "another size";
    EXPECT_FALSE(list.Replace(2, solid(1, 1, kClRed), std::nullopt));
    EXPECT_FALSE(list.Delete(2));
    EXPECT_FALSE(list.Delete(-1));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.IsMasked(0, 0, 0)) << "a refused replacement leaves the entry";
}

TEST(Strips, SplitIntoFramesAndComposeOverTheBackground) {
    // A strip of 3 frames 2 × 2: red, white (the key), blue with a white pixel.
    QImage strip(6, 2, QImage::Format_RGB32);
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 2; ++y) {
            const WinColour c = x < 2 ? kClRed : x < 4 ? kClWhite : kClBlue;
            strip.setPixel(x, y, ToQRgb(c));
        }
    }
    strip.setPixel(5, 1, ToQRgb(kClWhite));

    MaskedImageList list(2, 2);
    std::vector<int> failures;
    EXPECT_EQ(SplitStripToImageList(strip, list, 3, 2, 2, std::nullopt,
                                    [&](int f) { failures.push_back(f); }),
              3);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(at(list.Image(2), 0, 0), kClBlue);
    EXPECT_FALSE(list.IsMasked(1, 0, 0));  // no key: nothing masked
    list.Clear();

    // Background: green, with the element at (10, 20).
    QImage background = solid(40, 40, kClGreen);
    background.setPixel(11, 21, ToQRgb(kClYellow));
    ASSERT_TRUE(ComposeFramesOnBackground(list, strip, background, 3, kClWhite, 2, 2, 20, 10));
    EXPECT_EQ(strip.size(), QSize(6, 2));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(at(strip, 0, 0), kClRed);
    EXPECT_EQ(at(strip, 2, 0), kClGreen);   // frame 1 was all key colour
    EXPECT_EQ(at(strip, 3, 1), kClYellow);  // the background patch shows through
    EXPECT_EQ(at(strip, 4, 0), kClBlue);
    EXPECT_EQ(at(strip, 5, 1), kClYellow);
}

TEST(Strips, FramesTheListRefusesAreReportedOnce) {
    QImage strip = solid(6, 2, kClRed);
    MaskedImageList list(3, 3);  // not the frame size
    std::vector<int> failures;
    SplitStripToImageList(strip, list, 3, 2, 2, kClWhite, [&](int f) { failures.push_back(f); });
    EXPECT_EQ(failures, (std::vector<int>{0, 1, 2}));
    // A frame width of 0 cuts nothing and is one failure, whatever the count.
    failures.clear();
    SplitStripToImageList(strip, list, 1000000, 2, 0, kClWhite,
                          [&](int f) { failures.push_back(f); });
    EXPECT_EQ(failures.size(), 1u);
}

TEST(Strips, ComposeFailsCleanlyOnBadSizes) {
    QImage strip = solid(6, 2, kClRed);
    MaskedImageList list(2, 2);
    EXPECT_FALSE(ComposeFramesOnBackground(list, strip, QImage(), 0, kClWhite, 2, 2, 0, 0));
    EXPECT_FALSE(ComposeFramesOnBackground(list, strip, QImage(), 3, kClWhite, 3, 2, 0, 0));
    EXPECT_EQ(strip.size(), QSize(6, 2));
    EXPECT_EQ(at(strip, 0, 0), kClRed);
}
