#include "widgets/image_control.h"

#include "gif/gif_layout.h"

#include <QPainter>
#include <QResizeEvent>

namespace widgets {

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
    const QImage layer = shownLayer();
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(s[x]) != 0) {
                d[x] = s[x];
            }
        }
    }
    return out;
}

QImage ImageControl::shownLayer() const {
    QImage out(size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QImage& picture = target_.Picture;
    if (picture.isNull() || out.isNull()) {
        return out;
    }
    QImage src = target_.Stretch ? gif::StretchNearest(picture, size()) : picture;
    if (src.depth() != 32) {
        src = src.convertToFormat(QImage::Format_RGB32);
    }
    const std::optional<QRgb> key =
        target_.Transparent ? media::KeyRgb(target_.EffectiveTransparentColour()) : std::nullopt;
    const int w = std::min(src.width(), out.width());
    const int h = std::min(src.height(), out.height());
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (!key || !media::MatchesKey(s[x], *key)) {
                d[x] = s[x] | 0xFF000000u;
            }
        }
    }
    return out;
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (target_.Picture.isNull()) {
        return;
    }
    // The parent shows through the transparent colour.
    QPainter p(this);
    p.drawImage(0, 0, shownLayer());
}

}  // namespace widgets
