#include "gif/gif_layout.h"

#include "raster/rounding.h"
#include "raster/stretch_copy.h"

namespace gif {

bool IsStretched(const GifLayoutOptions& o, QSize control, QSize logical) {
    if (!(o.Stretch || o.StretchRatio) || control == logical) {
        return false;
    }
    if (o.StretchBigOnly && control.width() >= logical.width() &&
        control.height() >= logical.height()) {
        return false;
    }
    return true;
}

namespace {

// The edges lie within the control, so they fit an int.
QRect fromEdges(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

}  // namespace

QRect PaintRect(const GifLayoutOptions& o, QSize control, QSize logical) {
    const int a = logical.width();
    const int b = logical.height();
    if (a <= 0 || b <= 0) {
        return {};
    }
    const int w = control.width();
    const int h = control.height();
    const bool stretched = IsStretched(o, control, logical);
    if (stretched && o.StretchRatio && !o.Stretch) {
        using raster::Round;  // halves to even
        const float sx = float(w) / float(a);
        const float sy = float(h) / float(b);
        if (sx > sy) {
            const float margin = (float(w) - float(a) * sy) / 2.0f;
            return fromEdges(Round(margin), 0, Round(float(w) - margin), h);
        }
        const float margin = (float(h) - float(b) * sx) / 2.0f;
        return fromEdges(0, Round(margin), w, Round(float(h) - margin));
    }
    if (stretched || o.Tile) {
        return QRect(0, 0, w, h);
    }
    if (o.Center) {
        return QRect((w - a) / 2, (h - b) / 2, a, b);
    }
    return QRect(0, 0, a, b);
}

std::vector<QPoint> TileOrigins(QSize control, QSize logical) {
    std::vector<QPoint> out;
    const int a = logical.width();
    const int b = logical.height();
    if (a <= 0 || b <= 0 || control.width() < 0 || control.height() < 0) {
        return out;
    }
    for (int j = 0; j <= control.height() / b; ++j) {
        for (int i = 0; i <= control.width() / a; ++i) {
            out.emplace_back(a * i, b * j);
        }
    }
    return out;
}

QImage StretchNearest(const QImage& src, QSize dst) {
    if (src.isNull() || dst.isEmpty()) {
        return {};
    }
    if (dst == src.size()) {
        return src;
    }
    const QImage s = src.depth() == 32 ? src : src.convertToFormat(QImage::Format_ARGB32);
    QImage out(dst, s.format());
    raster::StretchWhole(out, raster::Rect{0, 0, dst.width(), dst.height()}, s);
    return out;
}

}  // namespace gif
