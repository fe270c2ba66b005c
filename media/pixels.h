#pragma once

#include "media/colours.h"
#include "media/picture.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// The pixel routines of the media toolbox: colour and gradient fills, the
// picture effects, the transparency filters and colour replacement, all on
// Format_RGB32 pictures.
namespace media {

// The message lookup of the program (text after the first comma of line n).
using MessageLookup = std::function<QString(int)>;

enum class GradientKind { Vertical, Horizontal, Circles };
// Message 180 vertical bands, 181 horizontal bands, anything else circles.
GradientKind GradientKindOfText(const QString& kind, const MessageLookup& message);

// Rounding of every real number in these routines: to the nearest integer,
// halves to the even one (transitions::Round), of numerator / denominator
// with integers, exactly.
int RoundHalfEven(long long numerator, long long denominator);

// Step colour i (0..100) of a gradient: c1 + round(i × (c2 − c1) / 100) per
// component.
WinColour GradientStepColour(WinColour c1, WinColour c2, int step);

// The 101-step gradient over a whole picture (which keeps its size). Vertical
// band i covers x from round(i/100 × width) to round((i+1)/100 × width)
// (exclusive), horizontal bands the same in y; the last band lies past the
// edge, so the far edge shows step 99. Circles: the picture in colour 1, then
// for i = 1..100 a filled circle of radius (101 − i)/100 × width/2 about the
// centre, in step colour i.
void FillGradient(QImage& picture, WinColour c1, WinColour c2, GradientKind kind);
// The control's picture cleared to its client size and filled.
void FillGradient(PictureTarget& c, WinColour c1, WinColour c2, GradientKind kind);

void FillColour(QImage& picture, WinColour colour);
void FillColour(PictureTarget& c, WinColour colour);

// A filled rectangle [x1, x2) × [y1, y2), clipped to the picture.
void FillRect(QImage& picture, int x1, int y1, int x2, int y2, WinColour colour);
// A filled ellipse inscribed in [x1, x2) × [y1, y2): the pixels whose centre
// lies inside it, clipped to the picture.
void FillEllipse(QImage& picture, int x1, int y1, int x2, int y2, WinColour colour);

// The picture effects of filters 204-216.
struct PictureEffect {
    enum class Kind { Blend50, Blend25, Inversion };
    Kind kind = Kind::Inversion;
    WinColour colour = kClBlack;  // the blend colour
};
// The effect of a filter keyword, or nothing (200-203 and unknown texts).
std::optional<PictureEffect> EffectOfFilter(const QString& filter, const MessageLookup& message);

// One pass over the pixels. Blend 50 %: each component (p + c) div 2;
// blend 25 %: (3p + c) div 4; inversion: each component 255 − p.
void ApplyPictureEffect(QImage& picture, const PictureEffect& effect);
// By keyword; any other filter leaves the picture unchanged.
void ApplyPictureEffect(PictureTarget& c, const QString& filter, const MessageLookup& message);

// The transparency filters 201-203: the colour they make transparent in a
// picture (white, black, or the bottom-left pixel's colour; kClNone for an
// empty picture), or nothing for any other keyword.
std::optional<WinColour> TransparencyOfFilter(const QString& filter, const QImage& picture,
                                              const MessageLookup& message);

// Whether the filter is one of the transparency filters 201-203.
bool IsTransparencyFilter(const QString& filter, const MessageLookup& message);

// The colour of the bottom-left pixel, kClNone for an empty picture.
WinColour BottomLeftColour(const QImage& picture);

// Every pixel of colour old becomes colour new.
void ReplaceColour(QImage& picture, WinColour oldColour, WinColour newColour);

}  // namespace media
