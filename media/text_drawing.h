#pragma once

#include "media/colours.h"
#include "media/picture.h"
#include "media/pixels.h"
#include "platform/fonts.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

// Text elements, font blocks and captions drawn into pictures, and the
// font style texts of the language table.
namespace media {

// The style of a style text (messages 130-140: none, bold, italic,
// underline, strike-out, then the pairs bold + italic, bold + underline,
// italic + underline, bold + strike-out, italic + strike-out, underline +
// strike-out), or nothing for any other text.
std::optional<platform::FontStyle> FontStyleOfText(const QString& text,
                                                   const MessageLookup& message);
// The style text of a style: message 130, or 131-140 when the style is
// exactly one of those (a style of three or more parts shows 130).
QString FontStyleText(const platform::FontStyle& style, const MessageLookup& message);

enum class TextAlignment { Left, Right, Centre };
// Message 145 left, 146 right, anything else centred.
TextAlignment AlignmentOfText(const QString& text, const MessageLookup& message);

// The colour that stands for "no ink" behind a text element: white, unless
// the text or the shadow is white; then green when either is grey, else
// grey. Callers that show the element transparently use the same colour.
WinColour TextKeyColour(WinColour textColour, WinColour shadowColour);

// A font for drawing into a picture that will be shown through a colour key:
// glyph edges are not smoothed, so no pixel mixes ink and key.
QFont KeyedFont(QFont font);

struct TextLineContext {
    QFont font;
    int y = 0;
    int lineWidth = 0;    // the measured width of the line
    int blockWidth = 0;   // Wd, the element's width
    TextAlignment alignment = TextAlignment::Left;
    int shadowX = 0;
    int shadowY = 0;
    WinColour textColour = kClBlack;
    WinColour shadowColour = kClBlack;
    WinColour keyColour = kClWhite;
};

// The x of a line: 0 left, Wd − lw right, (Wd − lw) div 2 centred.
int LineOrigin(TextAlignment alignment, int blockWidth, int lineWidth);

// One line at y with its shadow. Without a shadow the line is written at
// (x0, y); with one, the shadow goes to (x0 + sx, y + sy) and the line to
// (x0, y) when both offsets are positive or 0, and the negative offsets move
// the line instead of the shadow, so the shadow never leaves the block. The
// line is drawn over the shadow through the key colour.
void DrawTextLine(QImage& canvas, const QString& line, const TextLineContext& context);

// A text element: the picture filled with the key colour, then each line of
// the comma list text at y = 0, y + line height + spacing, and so on. The
// font block holds name, style text and size in points; the layout block
// alignment, spacing, shadow x and shadow y. The canvas font of c keeps the
// name, size and style (an unknown style text leaves the style as it was).
// A number item that is missing or no number (a record cut to its field)
// reads as 0.
void RenderTextElement(PictureTarget& c, const QString& text, const QString& fontBlock,
                       const QString& layoutBlock, WinColour textColour,
                       WinColour shadowColour, const MessageLookup& message);

struct TextBlockSize {
    int width = 0;
    int height = 0;
};
// The size of a block of lines: the widest line plus |shadow x|; the sum of
// (line height + |shadow y|) plus the spacing between lines.
TextBlockSize MeasureTextBlock(const QStringList& lines, const QFont& font, int shadowX,
                               int shadowY, int spacing);

// A caption in the largest size from 48 points down that fits mw × mh (its
// width + 4 within mw), at least 3 points: maroon with a yellow copy 2 pixels
// to its right, drawn on c's picture. Font: message 142 with c's canvas
// style. Returns the size used, or nothing when the picture is empty (the
// caller shows message 30).
std::optional<int> DrawFittedCaption(PictureTarget& c, const QString& text, int maxHeight,
                                     int maxWidth, const MessageLookup& message);

}  // namespace media
