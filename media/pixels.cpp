#include "media/pixels.h"

#include "media/media_messages.h"
#include "raster/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace media {
namespace {

int stepComponent(int a, int b, int step) { return a + RoundHalfEven(std::int64_t(step) * (b - a), 100); }

// The picture's pixels as one run when its lines are contiguous (the usual
// case), else line by line.
template <typename F>
void forEachLine(QImage& picture, F&& f) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    if (picture.bytesPerLine() == qsizetype(w) * 4) {
        f(reinterpret_cast<std::uint32_t*>(picture.bits()), std::size_t(w) * std::size_t(h));
        return;
    }
    for (int y = 0; y < h; ++y) {
        f(reinterpret_cast<std::uint32_t*>(picture.scanLine(y)), std::size_t(w));
    }
}

// The effects work on all four bytes of a pixel at once, eight pixels per
// step in two 16-byte vectors (GCC and Clang vector extensions, SSE2 on
// x86-64). The alpha byte of both operands is 0xFF, so it stays 0xFF.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

inline Pixels4 load4(const std::uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(std::uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

// f over the pixels, eight at a time, then one by one.
template <typename Vector, typename Scalar>
inline void eachPixel(std::uint32_t* p, std::size_t n, Vector&& vf, Scalar&& sf) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const Pixels4 a = load4(p + i);
        const Pixels4 b = load4(p + i + 4);
        store4(p + i, vf(a));
        store4(p + i + 4, vf(b));
    }
    for (; i < n; ++i) {
        p[i] = sf(p[i]);
    }
}

// floor((a + c) / 2) in every byte: the common bits plus half the differing
// ones.
template <typename T>
inline T average(T a, T c) {
    return (a & c) + (((a ^ c) & 0xFEFEFEFEu) >> 1);
}

void blend50(std::uint32_t* p, std::size_t n, std::uint32_t c) {
    const Pixels4 cv = c - Pixels4{};
    eachPixel(
        p, n, [cv](Pixels4 a) { return average(a, cv); },
        [c](std::uint32_t a) { return average(a, c); });
}

// floor((3a + c) / 4) in every byte, which is floor((a + floor((a + c) / 2))
// / 2) for every pair of bytes: two averages.
void blend25(std::uint32_t* p, std::size_t n, std::uint32_t c) {
    const Pixels4 cv = c - Pixels4{};
    eachPixel(
        p, n, [cv](Pixels4 a) { return average(a, average(a, cv)); },
        [c](std::uint32_t a) { return average(a, average(a, c)); });
}

void invert(std::uint32_t* p, std::size_t n) {
    eachPixel(
        p, n, [](Pixels4 a) { return a ^ 0x00FFFFFFu; },
        [](std::uint32_t a) { return a ^ 0x00FFFFFFu; });
}

}  // namespace

int RoundHalfEven(long long numerator, long long denominator) {
    // The quotient of two integers below 2^53 is correctly rounded, and an
    // exact half is representable, so the tie is seen as a tie.
    return int(raster::Round(double(numerator) / double(denominator)));
}

GradientKind GradientKindOfText(const QString& kind, const MessageLookup& message) {
    if (kind == message(msg::kGradientVertical)) {
        return GradientKind::Vertical;
    }
    if (kind == message(msg::kGradientHorizontal)) {
        return GradientKind::Horizontal;
    }
    return GradientKind::Circles;
}

WinColour GradientStepColour(WinColour c1, WinColour c2, int step) {
    c1 = ColourToRgb(c1);
    c2 = ColourToRgb(c2);
    return RgbColour(stepComponent(RedOf(c1), RedOf(c2), step),
                     stepComponent(GreenOf(c1), GreenOf(c2), step),
                     stepComponent(BlueOf(c1), BlueOf(c2), step));
}

void FillRect(QImage& picture, int x1, int y1, int x2, int y2, WinColour colour) {
    ToRgb32(picture);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, picture.width());
    y2 = std::min(y2, picture.height());
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    const QRgb px = ToQRgb(ColourToRgb(colour));
    for (int y = y1; y < y2; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(line + x1, line + x2, px);
    }
}

void FillEllipse(QImage& picture, int x1, int y1, int x2, int y2, WinColour colour) {
    ToRgb32(picture);
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    const double cx = (double(x1) + x2) / 2;
    const double cy = (double(y1) + y2) / 2;
    const double rx = (double(x2) - x1) / 2;
    const double ry = (double(y2) - y1) / 2;
    const QRgb px = ToQRgb(ColourToRgb(colour));
    const int top = std::max(y1, 0);
    const int bottom = std::min(y2, picture.height());
    for (int y = top; y < bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        const double q = 1.0 - dy * dy;
        if (q < 0) {
            continue;
        }
        // Pixel centres x + 0.5 within cx ± half.
        const double half = rx * std::sqrt(q);
        int from = int(std::ceil(cx - half - 0.5));
        int to = int(std::floor(cx + half - 0.5)) + 1;
        from = std::max({from, x1, 0});
        to = std::min({to, x2, picture.width()});
        if (from < to) {
            QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            std::fill(line + from, line + to, px);
        }
    }
}

void FillGradient(QImage& picture, WinColour c1, WinColour c2, GradientKind kind) {
    ToRgb32(picture);
    const int w = picture.width();
    const int h = picture.height();
    picture.fill(ToQRgb(kClWhite));
    switch (kind) {
        case GradientKind::Vertical:
            for (int i = 0; i <= 100; ++i) {
                FillRect(picture, RoundHalfEven(std::int64_t(i) * w, 100), 0,
                         RoundHalfEven(std::int64_t(i + 1) * w, 100), h,
                         GradientStepColour(c1, c2, i));
            }
            break;
        case GradientKind::Horizontal:
            for (int i = 0; i <= 100; ++i) {
                FillRect(picture, 0, RoundHalfEven(std::int64_t(i) * h, 100), w,
                         RoundHalfEven(std::int64_t(i + 1) * h, 100), GradientStepColour(c1, c2, i));
            }
            break;
        case GradientKind::Circles:
            FillColour(picture, c1);
            for (int i = 1; i <= 100; ++i) {
                // r = (101 − i)/100 × w/2, so w/2 ± r = w × (100 ∓ (101 − i)) / 200
                // and h/2 ± r = (100h ∓ (101 − i)w) / 200.
                const std::int64_t rw = std::int64_t(101 - i) * w;
                FillEllipse(picture, RoundHalfEven(std::int64_t(100) * w - rw, 200),
                            RoundHalfEven(std::int64_t(100) * h - rw, 200),
                            RoundHalfEven(std::int64_t(100) * w + rw, 200),
                            RoundHalfEven(std::int64_t(100) * h + rw, 200),
                            GradientStepColour(c1, c2, i));
            }
            break;
    }
}

void FillGradient(PictureTarget& c, WinColour c1, WinColour c2, GradientKind kind) {
    FillGradient(c.NewPicture(), c1, c2, kind);
}

void FillColour(QImage& picture, WinColour colour) {
    ToRgb32(picture);
    picture.fill(ToQRgb(ColourToRgb(colour)));
}

void FillColour(PictureTarget& c, WinColour colour) { c.NewPicture(colour); }

std::optional<PictureEffect> EffectOfFilter(const QString& filter, const MessageLookup& message) {
    using K = PictureEffect::Kind;
    static constexpr struct {
        int line;
        K kind;
        WinColour colour;
    } kEffects[] = {
        {204, K::Blend50, kClRed},    {205, K::Blend50, kClLime},   {206, K::Blend50, kClGreen},
        {207, K::Blend50, kClAqua},   {208, K::Blend50, kClBlue},   {209, K::Blend50, kClMaroon},
        {210, K::Blend50, kClYellow}, {211, K::Blend50, kClPurple}, {212, K::Blend50, kClWhite},
        {213, K::Blend25, kClWhite},  {214, K::Blend50, kClBlack},  {215, K::Blend25, kClBlack},
        {216, K::Inversion, kClBlack},
    };
    for (const auto& e : kEffects) {
        if (filter == message(e.line)) {
            return PictureEffect{e.kind, e.colour};
        }
    }
    return std::nullopt;
}

void ApplyPictureEffect(QImage& picture, const PictureEffect& effect) {
    ToRgb32(picture);
    const std::uint32_t c = ToQRgb(ColourToRgb(effect.colour));
    switch (effect.kind) {
        case PictureEffect::Kind::Blend50:
            forEachLine(picture, [c](std::uint32_t* p, std::size_t n) { blend50(p, n, c); });
            break;
        case PictureEffect::Kind::Blend25:
            forEachLine(picture, [c](std::uint32_t* p, std::size_t n) { blend25(p, n, c); });
            break;
        case PictureEffect::Kind::Inversion:
            forEachLine(picture, [](std::uint32_t* p, std::size_t n) { invert(p, n); });
            break;
    }
}

void ApplyPictureEffect(PictureTarget& c, const QString& filter, const MessageLookup& message) {
    if (const auto effect = EffectOfFilter(filter, message); effect && !c.Picture.isNull()) {
        ApplyPictureEffect(c.Canvas(), *effect);
    }
}

WinColour BottomLeftColour(const QImage& picture) {
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return kClNone;
    }
    return FromQRgb(picture.pixel(0, picture.height() - 1));
}

std::optional<WinColour> TransparencyOfFilter(const QString& filter, const QImage& picture,
                                              const MessageLookup& message) {
    if (filter == message(msg::kTransparentWhite)) {
        return kClWhite;
    }
    if (filter == message(msg::kTransparentBlack)) {
        return kClBlack;
    }
    if (filter == message(msg::kTransparentCorner)) {
        return BottomLeftColour(picture);
    }
    return std::nullopt;
}

bool IsTransparencyFilter(const QString& filter, const MessageLookup& message) {
    return TransparencyOfFilter(filter, QImage(), message).has_value();
}

void ReplaceColour(QImage& picture, WinColour oldColour, WinColour newColour) {
    ToRgb32(picture);
    const std::optional<QRgb> from = KeyRgb(oldColour);
    if (!from) {
        return;  // "none" and other non-colours match no pixel
    }
    const QRgb to = ToQRgb(ColourToRgb(newColour));
    forEachLine(picture, [from = *from, to](std::uint32_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (MatchesKey(p[i], from)) {
                p[i] = to;
            }
        }
    });
}

}  // namespace media
