#include "media/text_drawing.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "support/test_lang.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace media;
using platform::FontStyle;

namespace {

const core::LangTable kLang = mediatest::EnglishTable();
const MessageLookup kMsg = mediatest::LookupOf(kLang);

// The bounding box of the pixels of one colour.
QRect boxOf(const QImage& img, WinColour colour) {
    QRect box;
    const QRgb want = ToQRgb(colour) & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) == want) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace

TEST(Fonts, PixelSizesAt96DpiAndTheNameAskedFor) {
    EXPECT_EQ(platform::PointsToPixels(12), 16);
    EXPECT_EQ(platform::PointsToPixels(10), 13);
    EXPECT_EQ(platform::PointsToPixels(11), 15);
    EXPECT_EQ(platform::MulDiv(-10, 96, 72), -13);
    for (int pt = 1; pt <= 200; ++pt) {
        EXPECT_EQ(platform::PixelsToPoints(platform::PointsToPixels(pt)), pt) << pt;
    }
    const QFont f = platform::MakeFont("Arial", 12, {true, false, true, false});
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_EQ(platform::FontPoints(f), 12);
    EXPECT_EQ(f.family(), "Arial");  // kept, though fontconfig draws another family
    EXPECT_EQ(platform::StyleOf(f), (FontStyle{true, false, true, false}));
    // The metric-compatible substitute has Arial's widths: a long text at
    // 16 pixels measures as Arial does within a pixel or two.
    const QFontMetrics fm(f);
    EXPECT_GT(fm.horizontalAdvance("Hello world"), 70);
    EXPECT_LT(fm.horizontalAdvance("Hello world"), 95);
}

TEST(Fonts, StyleTexts) {
    const std::pair<const char*, FontStyle> cases[] = {
        {"Regular", {}},
        {"Bold", {true, false, false, false}},
        {"Italic", {false, true, false, false}},
        {"Underline", {false, false, true, false}},
        {"Strikeout", {false, false, false, true}},
        {"Bold Italic", {true, true, false, false}},
        {"Bold Underline", {true, false, true, false}},
        {"Italic Underline", {false, true, true, false}},
        {"Bold Strikeout", {true, false, false, true}},
        {"Italic Strikeout", {false, true, false, true}},
        {"Underline Strikeout", {false, false, true, true}},
    };
    for (const auto& [text, style] : cases) {
        EXPECT_EQ(FontStyleOfText(text, kMsg), style) << text;
        EXPECT_EQ(FontStyleText(style, kMsg), text) << text;
    }
    EXPECT_FALSE(FontStyleOfText("Heavy", kMsg));
    // Three parts together have no text of their own.
    EXPECT_EQ(FontStyleText({true, true, true, false}, kMsg), "Regular");
}

TEST(TextElement, KeyColourRule) {
    EXPECT_EQ(TextKeyColour(kClBlack, kClRed), kClWhite);
    EXPECT_EQ(TextKeyColour(kClWhite, kClGray), kClGreen);
    EXPECT_EQ(TextKeyColour(kClGray, kClWhite), kClGreen);
    EXPECT_EQ(TextKeyColour(kClWhite, kClBlack), kClGray);
    EXPECT_EQ(TextKeyColour(kClGreen, kClWhite), kClGray);
}

TEST(TextElement, LineOrigins) {
    EXPECT_EQ(LineOrigin(TextAlignment::Left, 100, 30), 0);
    EXPECT_EQ(LineOrigin(TextAlignment::Right, 100, 30), 70);
    EXPECT_EQ(LineOrigin(TextAlignment::Centre, 100, 31), 34);
    EXPECT_EQ(AlignmentOfText("Right", kMsg), TextAlignment::Right);
    EXPECT_EQ(AlignmentOfText("whatever", kMsg), TextAlignment::Centre);
}

TEST(TextElement, ShadowCasesPlaceLineAndShadow) {
    // A single "█"-like block letter keeps the test off glyph shapes: the
    // boxes of the text and the shadow colours are compared, and they shift
    // by the offsets as the four cases say.
    const QFont font = platform::MakeFont("Arial", 20);
    struct Case {
        int sx, sy;
        QPoint shadow, line;  // offsets from (x0, y)
    };
    const Case cases[] = {
        {3, 2, {3, 2}, {0, 0}},
        {3, -2, {3, 0}, {0, 2}},
        {-2, 3, {0, 3}, {2, 0}},
        {-2, -3, {0, 0}, {2, 3}},
    };
    QImage reference(120, 60, QImage::Format_RGB32);
    reference.fill(ToQRgb(kClWhite));
    TextLineContext plain;
    plain.font = font;
    plain.y = 10;
    plain.blockWidth = 120;
    plain.textColour = kClBlue;
    DrawTextLine(reference, "HH", plain);
    const QRect ink = boxOf(reference, kClBlue);
    ASSERT_FALSE(ink.isEmpty());

    for (const Case& c : cases) {
        QImage img(120, 60, QImage::Format_RGB32);
        img.fill(ToQRgb(kClWhite));
        TextLineContext cx = plain;
        cx.shadowX = c.sx;
        cx.shadowY = c.sy;
        cx.shadowColour = kClRed;
        cx.keyColour = kClWhite;
        DrawTextLine(img, "HH", cx);
        const QRect text = boxOf(img, kClBlue);
        EXPECT_EQ(text.topLeft(), ink.topLeft() + c.line) << c.sx << "," << c.sy;
        // The shadow is partly covered by the line; its far corner shows.
        const QRect shadow = boxOf(img, kClRed);
        EXPECT_EQ(shadow.bottomRight(), ink.bottomRight() + c.shadow) << c.sx << "," << c.sy;
    }
}

TEST(TextElement, RendersLinesWithSpacing) {
    PictureTarget c(200, 120);
    RenderTextElement(c, "One,Two", "Arial,Bold,14", "Left,7,0,0", kClBlack, kClRed, kMsg);
    EXPECT_EQ(c.Picture.size(), QSize(200, 120));
    EXPECT_EQ(c.Font.family(), "Arial");
    EXPECT_TRUE(c.Font.bold());
    EXPECT_EQ(platform::FontPoints(c.Font), 14);
    // The key colour fills what the text leaves.
    EXPECT_EQ(FromQRgb(c.Picture.pixel(199, 119)), kClWhite);
    const QFontMetrics fm(c.Font);
    const QRect ink = boxOf(c.Picture, kClBlack);
    // Two lines: the second starts one line height plus 7 below the first.
    EXPECT_LT(ink.top(), fm.height());
    EXPECT_GT(ink.bottom(), fm.height() + 7);
    EXPECT_LT(ink.bottom(), 2 * fm.height() + 7);
    // An unknown style leaves the style as it was.
    RenderTextElement(c, "x", "Arial,Heavy,14", "Left,0,0,0", kClBlack, kClRed, kMsg);
    EXPECT_TRUE(c.Font.bold());
    // Number items that are no number, or missing in a cut block, read 0.
    EXPECT_NO_THROW(RenderTextElement(c, "x", "Arial,Bold,big", "Left,abc", 0, 0, kMsg));
    EXPECT_NO_THROW(RenderTextElement(c, "x", "Arial", "", 0, 0, kMsg));
}

TEST(TextElement, RightAlignmentEndsAtTheBlockWidth) {
    PictureTarget c(200, 40);
    RenderTextElement(c, "Wide", "Arial,Regular,20", "Right,0,0,0", kClBlue, kClRed, kMsg);
    const QRect ink = boxOf(c.Picture, kClBlue);
    EXPECT_GE(ink.right(), 190);
    EXPECT_LE(ink.right(), 199);
}

TEST(TextElement, MeasureTextBlock) {
    const QFont font = platform::MakeFont("Arial", 12);
    const QFontMetrics fm(font);
    const auto size = MeasureTextBlock({"short", "a longer line"}, font, -3, 2, 5);
    EXPECT_EQ(size.width, fm.horizontalAdvance("a longer line") + 3);
    EXPECT_EQ(size.height, 2 * (fm.height() + 2) + 5);
    EXPECT_EQ(MeasureTextBlock({}, font, 1, 1, 5).height, 0);
}

TEST(Caption, LargestSizeThatFits) {
    PictureTarget c(300, 100);
    c.NewPicture(kClWhite);
    const auto size = DrawFittedCaption(c, "Caption", 60, 300, kMsg);
    ASSERT_TRUE(size);
    EXPECT_LE(*size, 48);
    QFont f = c.Font;
    EXPECT_EQ(f.family(), "Arial");
    QFontMetrics fm(f);
    EXPECT_LE(fm.height(), 60);
    platform::SetFontPoints(f, *size + 1);
    EXPECT_GT(QFontMetrics(f).height(), 60);  // one point more would not fit
    // The maroon caption with its yellow copy 2 pixels to the right.
    const QRect maroon = boxOf(c.Picture, kClMaroon);
    const QRect yellow = boxOf(c.Picture, kClYellow);
    ASSERT_FALSE(maroon.isEmpty());
    EXPECT_EQ(yellow.right(), maroon.right() + 2);
}

TEST(Caption, AVeryLongTextStopsAtThreePoints) {
    PictureTarget c(50, 50);
    const auto size = DrawFittedCaption(c, QString(200, u'W'), 40, 50, kMsg);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, 3);
    PictureTarget empty(0, 0);
    EXPECT_FALSE(DrawFittedCaption(empty, "x", 10, 10, kMsg));
}
