#include "media/picture.h"

#include "media/pixels.h"

namespace media {

QImage& ToRgb32(QImage& picture) {
    if (!picture.isNull() && picture.format() != QImage::Format_RGB32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
    }
    return picture;
}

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
    return ToRgb32(Picture);
}

void PictureTarget::SetPicture(QImage picture) {
    Picture = std::move(ToRgb32(picture));
    TransparentColour.reset();
}

WinColour PictureTarget::EffectiveTransparentColour() const {
    if (TransparentColour) {
        return *TransparentColour;
    }
    return BottomLeftColour(Picture);
}

}  // namespace media
