#include "elements/image_control.h"

#include "gif/gif_layout.h"

#include <QPainter>
#include <QResizeEvent>

namespace elements {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    target_.Width = width();
    target_.Height = height();
}

media::PictureTarget& ImageControl::target() {
    target_.Width = width();
    target_.Height = height();
    return target_;
}

void ImageControl::setStretch(bool on) {
    target_.Stretch = on;
    update();
}

void ImageControl::setTransparent(bool on) {
    target_.Transparent = on;
    update();
}

void ImageControl::resizeEvent(QResizeEvent* event) {
    target_.Width = event->size().width();
    target_.Height = event->size().height();
    QWidget::resizeEvent(event);
}

QImage ImageControl::shownImage(const QColor& background) const {
    QImage out(size(), QImage::Format_RGB32);
    out.fill(background);
    const QImage& picture = target_.Picture;
    if (picture.isNull() || out.isNull()) {
        return out;
    }
    const QImage src = target_.Stretch ? gif::StretchNearest(picture, size()) : picture;
    const QRgb key = media::ToQRgb(target_.EffectiveTransparentColour()) & 0xFFFFFF;
    const bool keyed = target_.Transparent && target_.EffectiveTransparentColour() != media::kClNone;
    const int w = std::min(src.width(), out.width());
    const int h = std::min(src.height(), out.height());
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!keyed || (s[x] & 0xFFFFFF) != key) {
                d[x] = s[x] | 0xFF000000u;
            }
        }
    }
    return out;
}

void ImageControl::paintEvent(QPaintEvent*) {
    const QImage& picture = target_.Picture;
    if (picture.isNull()) {
        return;
    }
    QPainter p(this);
    if (!target_.Transparent) {
        p.drawImage(0, 0, target_.Stretch ? gif::StretchNearest(picture, size()) : picture);
        return;
    }
    // The parent shows through the transparent colour.
    QImage src = (target_.Stretch ? gif::StretchNearest(picture, size()) : picture)
                     .convertToFormat(QImage::Format_ARGB32);
    const QRgb key = media::ToQRgb(target_.EffectiveTransparentColour()) & 0xFFFFFF;
    for (int y = 0; y < src.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key) {
                line[x] = 0;
            }
        }
    }
    p.drawImage(0, 0, src);
}

}  // namespace elements
