#include "platform/fonts.h"

#include <cstdint>

namespace platform {

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    const std::int64_t p = std::int64_t(a) * b;
    const std::int64_t half = (c < 0 ? -std::int64_t(c) : std::int64_t(c)) / 2;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t mag = ((p < 0 ? -p : p) + half) / (c < 0 ? -std::int64_t(c) : c);
    return int(negative ? -mag : mag);
}

int PointsToPixels(int points) { return MulDiv(points, 96, 72); }
int PixelsToPoints(int pixels) { return MulDiv(pixels, 72, 96); }

QFont MakeFont(const QString& family, int points, FontStyle style) {
    QFont font(family);
    SetFontFamily(font, family);
    SetFontPoints(font, points);
    SetStyle(font, style);
    return font;
}

void SetFontFamily(QFont& font, const QString& family) { font.setFamilies(QStringList{family}); }

void SetFontPoints(QFont& font, int points) {
    font.setPixelSize(PointsToPixels(points < 1 ? 1 : points));
}

int FontPoints(const QFont& font) {
    if (font.pixelSize() > 0) {
        return PixelsToPoints(font.pixelSize());
    }
    return font.pointSize() > 0 ? font.pointSize() : int(font.pointSizeF() + 0.5);
}

FontStyle StyleOf(const QFont& font) {
    return {font.bold(), font.italic(), font.underline(), font.strikeOut()};
}

void SetStyle(QFont& font, FontStyle style) {
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    font.setStrikeOut(style.StrikeOut);
}

}  // namespace platform
