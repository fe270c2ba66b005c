#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Fonts as the stored data name them: a Windows family name ("Arial",
// "Times New Roman") and a size in points on a 96 dpi screen. The family is
// kept as asked for, so it goes back into records unchanged; fontconfig picks
// the metric-compatible substitute (Liberation, DejaVu) when drawing. Sizes
// are pixel sizes, so layouts do not depend on the display's resolution.
namespace platform {

struct FontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// a × b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c);

// The pixel height of the characters of a size in points at 96 dpi,
// MulDiv(points, 96, 72), and back.
int PointsToPixels(int points);
int PixelsToPoints(int pixels);

// A font of the family (as given), size and style; sizes below 1 point are
// taken as 1.
QFont MakeFont(const QString& family, int points, FontStyle style = {});
// The family as given, as the one family of the font (a name is never split
// into several).
void SetFontFamily(QFont& font, const QString& family);
void SetFontPoints(QFont& font, int points);
// The size in points of a font made here (pixel-sized), or its point size.
int FontPoints(const QFont& font);
FontStyle StyleOf(const QFont& font);
void SetStyle(QFont& font, FontStyle style);

}  // namespace platform
