#include "core/media/picture.h"

#include "core/media/pixels.h"

namespace media {

QImage& PictureTarget::NewPicture(WinColour fill) {
    Picture = QImage(qMax(Width, 0), qMax(Height, 0), QImage::Format_RGB32);
    Picture.fill(ToQRgb(fill));
    TransparentColour.reset();
    return Picture;
}

QImage& PictureTarget::Canvas() {
    if (Picture.isNull()) {
        return NewPicture(kClWhite);
    }
    if (Picture.format() != QImage::Format_RGB32) {
        Picture = Picture.convertToFormat(QImage::Format_RGB32);
    }
    return Picture;
}

void PictureTarget::SetPicture(QImage picture) {
    if (!picture.isNull() && picture.format() != QImage::Format_RGB32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
    }
    Picture = std::move(picture);
    TransparentColour.reset();
}

WinColour PictureTarget::EffectiveTransparentColour() const {
    if (TransparentColour) {
        return *TransparentColour;
    }
    return BottomLeftColour(Picture);
}

}  // namespace media
