#pragma once

#include <QColor>
#include <QRgb>
#include <cstdint>
#include <optional>

// Colours as records, settings and dialogs keep them: Windows colour values,
// red in the low byte, then green, then blue (0x00BBGGRR). Pictures are
// QImage::Format_RGB32 (0xAARRGGBB), so every colour crosses through these
// helpers and never by a plain cast.
namespace media {

using WinColour = std::uint32_t;

constexpr WinColour RgbColour(int r, int g, int b) {
    return WinColour(r & 0xFF) | WinColour(g & 0xFF) << 8 | WinColour(b & 0xFF) << 16;
}

inline constexpr WinColour kClBlack = RgbColour(0, 0, 0);
inline constexpr WinColour kClWhite = RgbColour(255, 255, 255);
inline constexpr WinColour kClRed = RgbColour(255, 0, 0);
inline constexpr WinColour kClLime = RgbColour(0, 255, 0);
inline constexpr WinColour kClGreen = RgbColour(0, 128, 0);
inline constexpr WinColour kClAqua = RgbColour(0, 255, 255);
inline constexpr WinColour kClBlue = RgbColour(0, 0, 255);
inline constexpr WinColour kClMaroon = RgbColour(128, 0, 0);
inline constexpr WinColour kClYellow = RgbColour(255, 255, 0);
inline constexpr WinColour kClPurple = RgbColour(128, 0, 128);
inline constexpr WinColour kClGray = RgbColour(128, 128, 128);
inline constexpr WinColour kClSilver = RgbColour(192, 192, 192);
// "No colour": matches no pixel.
inline constexpr WinColour kClNone = 0x1FFFFFFF;

constexpr int RedOf(WinColour c) { return int(c & 0xFF); }
constexpr int GreenOf(WinColour c) { return int(c >> 8 & 0xFF); }
constexpr int BlueOf(WinColour c) { return int(c >> 16 & 0xFF); }

// The colour as red, green and blue: a stored value with bits above the
// low 24 (a system colour index or "none") keeps its low 24 bits.
constexpr WinColour ColourToRgb(WinColour c) { return c & 0xFFFFFF; }

// The pixel value of a colour in a Format_RGB32 picture (opaque).
constexpr QRgb ToQRgb(WinColour c) {
    return 0xFF000000u | QRgb(RedOf(c)) << 16 | QRgb(GreenOf(c)) << 8 | QRgb(BlueOf(c));
}
// The colour of a pixel; its alpha is ignored.
constexpr WinColour FromQRgb(QRgb p) {
    return RgbColour(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
}
// Colour keys match pixels exactly on red, green and blue (alpha ignored).
// The key's pixel value without alpha, or nothing for a key that is no
// colour (kClNone, or any value with bits above the low 24): it matches no
// pixel.
constexpr std::optional<QRgb> KeyRgb(WinColour key) {
    if (ColourToRgb(key) != key) {
        return std::nullopt;
    }
    return ToQRgb(key) & 0xFFFFFF;
}
// Whether a pixel is of the colour of a key's KeyRgb.
constexpr bool MatchesKey(QRgb pixel, QRgb keyRgb) { return (pixel & 0xFFFFFF) == keyRgb; }

inline QColor ToQColor(WinColour c) { return QColor::fromRgb(ToQRgb(ColourToRgb(c))); }
inline WinColour FromQColor(const QColor& c) { return RgbColour(c.red(), c.green(), c.blue()); }

// The value stored in a record's 32-bit colour field, and back.
constexpr WinColour FromStored(std::int32_t v) { return WinColour(v); }
constexpr std::int32_t ToStored(WinColour c) { return std::int32_t(c); }

}  // namespace media
