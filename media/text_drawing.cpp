#include "media/text_drawing.h"

#include "media/comma_list.h"
#include "media/masked_image_list.h"
#include "media/media_messages.h"
#include "platform/numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

namespace media {
namespace {

using platform::FontStyle;

constexpr FontStyle kStyles[] = {
    {false, false, false, false},  // 130
    {true, false, false, false},   // 131 bold
    {false, true, false, false},   // 132 italic
    {false, false, true, false},   // 133 underline
    {false, false, false, true},   // 134 strike-out
    {true, true, false, false},    // 135 bold + italic
    {true, false, true, false},    // 136 bold + underline
    {false, true, true, false},    // 137 italic + underline
    {true, false, false, true},    // 138 bold + strike-out
    {false, true, false, true},    // 139 italic + strike-out
    {false, false, true, true},    // 140 underline + strike-out
};

QString itemOf(const QStringList& items, int i) { return i < items.size() ? items[i] : QString(); }

void writeText(QImage& canvas, const QFont& font, WinColour colour, int x, int y,
               const QString& text) {
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(ToQColor(colour));
    const QFontMetrics fm(font, &canvas);
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

// The text laid over the canvas through a colour key: written on a picture
// of the canvas's size filled with the key, which is drawn over the canvas
// without its key pixels. False when the canvas is empty.
bool writeTextThroughKey(QImage& canvas, const QFont& font, WinColour colour, int x, int y,
                         const QString& text, WinColour key) {
    QImage offscreen(canvas.size(), QImage::Format_RGB32);
    offscreen.fill(ToQRgb(key));
    writeText(offscreen, font, colour, x, y, text);
    MaskedImageList list(canvas.width(), canvas.height());
    const int index = list.AddMasked(std::move(offscreen), key);
    if (index < 0) {
        return false;
    }
    list.Draw(canvas, 0, 0, index, MaskedImageList::DrawingStyle::Transparent);
    return true;
}

QSize textSize(const QFont& font, const QImage& device, const QString& text) {
    const QFontMetrics fm(font, const_cast<QImage*>(&device));
    return {fm.horizontalAdvance(text), fm.height()};
}

}  // namespace

std::optional<FontStyle> FontStyleOfText(const QString& text, const MessageLookup& message) {
    for (int i = 0; i < 11; ++i) {
        if (text == message(msg::kStyleNone + i)) {
            return kStyles[i];
        }
    }
    return std::nullopt;
}

QString FontStyleText(const FontStyle& style, const MessageLookup& message) {
    for (int i = 1; i < 11; ++i) {
        if (style == kStyles[i]) {
            return message(msg::kStyleNone + i);
        }
    }
    return message(msg::kStyleNone);
}

TextAlignment AlignmentOfText(const QString& text, const MessageLookup& message) {
    if (text == message(msg::kAlignLeft)) {
        return TextAlignment::Left;
    }
    if (text == message(msg::kAlignRight)) {
        return TextAlignment::Right;
    }
    return TextAlignment::Centre;
}

WinColour TextKeyColour(WinColour textColour, WinColour shadowColour) {
    if (textColour != kClWhite && shadowColour != kClWhite) {
        return kClWhite;
    }
    if (textColour == kClGray || shadowColour == kClGray) {
        return kClGreen;
    }
    return kClGray;
}

QFont KeyedFont(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int LineOrigin(TextAlignment alignment, int blockWidth, int lineWidth) {
    switch (alignment) {
        case TextAlignment::Left: return 0;
        case TextAlignment::Right: return blockWidth - lineWidth;
        case TextAlignment::Centre: break;
    }
    return (blockWidth - lineWidth) / 2;
}

void DrawTextLine(QImage& canvas, const QString& line, const TextLineContext& cx) {
    if (canvas.isNull()) {
        return;
    }
    ToRgb32(canvas);
    const int x0 = LineOrigin(cx.alignment, cx.blockWidth, cx.lineWidth);
    const QFont font = KeyedFont(cx.font);
    if (cx.shadowX == 0 && cx.shadowY == 0) {
        writeText(canvas, font, cx.textColour, x0, cx.y, line);
        return;
    }
    int shadowX = x0, shadowY = cx.y, lineX = x0, lineY = cx.y;
    if (cx.shadowX >= 0) {
        shadowX += cx.shadowX;
    } else {
        lineX += -cx.shadowX;
    }
    if (cx.shadowY >= 0) {
        shadowY += cx.shadowY;
    } else {
        lineY += -cx.shadowY;
    }
    writeText(canvas, font, cx.shadowColour, shadowX, shadowY, line);
    writeTextThroughKey(canvas, font, cx.textColour, lineX, lineY, line, cx.keyColour);
}

void RenderTextElement(PictureTarget& c, const QString& text, const QString& fontBlock,
                       const QString& layoutBlock, WinColour textColour,
                       WinColour shadowColour, const MessageLookup& message) {
    const WinColour key = TextKeyColour(textColour, shadowColour);
    QImage& canvas = c.NewPicture(key);

    const QStringList fontItems = DecodeCommaList(fontBlock);
    const int points = platform::safeToInt(itemOf(fontItems, 2));
    const QString family = itemOf(fontItems, 0);
    platform::SetFontFamily(c.Font, family);
    platform::SetFontPoints(c.Font, points);
    if (const auto style = FontStyleOfText(itemOf(fontItems, 1), message)) {
        platform::SetStyle(c.Font, *style);
    }

    const QStringList layout = DecodeCommaList(layoutBlock);
    TextLineContext cx;
    cx.font = c.Font;
    cx.alignment = AlignmentOfText(itemOf(layout, 0), message);
    const int spacing = platform::safeToInt(itemOf(layout, 1));
    cx.shadowX = platform::safeToInt(itemOf(layout, 2));
    cx.shadowY = platform::safeToInt(itemOf(layout, 3));
    cx.blockWidth = c.Width;
    cx.textColour = textColour;
    cx.shadowColour = shadowColour;
    cx.keyColour = key;

    for (const QString& line : DecodeCommaList(text)) {
        const QSize size = textSize(cx.font, canvas, line);
        cx.lineWidth = size.width();
        DrawTextLine(canvas, line, cx);
        cx.y += size.height() + spacing;
    }
}

TextBlockSize MeasureTextBlock(const QStringList& lines, const QFont& font, int shadowX,
                               int shadowY, int spacing) {
    const int ax = std::abs(shadowX);
    const int ay = std::abs(shadowY);
    const QFontMetrics fm(font);
    TextBlockSize size;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        size.width = std::max(size.width, fm.horizontalAdvance(lines[i]) + ax);
        size.height += fm.height() + ay;
        if (i + 1 < lines.size()) {
            size.height += spacing;
        }
    }
    return size;
}

std::optional<int> DrawFittedCaption(PictureTarget& c, const QString& text, int maxHeight,
                                     int maxWidth, const MessageLookup& message) {
    QImage& canvas = c.Canvas();
    if (canvas.width() <= 0 || canvas.height() <= 0) {
        return std::nullopt;
    }
    const QString family = message(msg::kCaptionFont);
    platform::SetFontFamily(c.Font, family);
    int points = 48;
    platform::SetFontPoints(c.Font, points);
    QFont font = KeyedFont(c.Font);
    QSize size = textSize(font, canvas, text);
    while ((size.width() + 4 > maxWidth || size.height() > maxHeight) && points >= 4) {
        --points;
        platform::SetFontPoints(font, points);
        size = textSize(font, canvas, text);
    }
    platform::SetFontPoints(c.Font, points);

    const int x = (maxWidth - size.width()) / 2;
    const int y = (maxHeight - size.height()) / 2;
    writeText(canvas, font, kClYellow, x + 2, y, text);
    if (!writeTextThroughKey(canvas, font, kClMaroon, x, y, text, kClWhite)) {
        return std::nullopt;
    }
    return points;
}

}  // namespace media
