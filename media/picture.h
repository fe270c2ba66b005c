#pragma once

#include "media/colours.h"

#include <QByteArrayView>
#include <QFont>
#include <QImage>
#include <functional>
#include <optional>

namespace media {

// The picture in Format_RGB32, converted in place when it is in another
// format; a null picture stays null.
QImage& ToRgb32(QImage& picture);

// What the media routines draw into: the state of one image control without
// the widget (its client size, its bitmap, its display flags and the font of
// its canvas). Dialogs keep one inside their image widgets; the player and the
// positioning editor keep theirs in their layers.
struct PictureTarget {
    PictureTarget() = default;
    PictureTarget(int width, int height) : Width(width), Height(height) {}

    // The control's client size.
    int Width = 0;
    int Height = 0;
    // Its bitmap, QImage::Format_RGB32; null while it has none.
    QImage Picture;
    // The bitmap is shown stretched to the client size (else at its natural
    // size from the top-left corner).
    bool Stretch = false;
    // Memory for the next picture: a bitmap no longer shown, which a decoder
    // that writes every pixel (JPEG) fills in place of a new one when its
    // picture has exactly that size. Never shown; its pixels never count.
    QImage Spare;
    // The bitmap is shown without the pixels of its transparent colour: the
    // fixed colour when one is set, else the bitmap's bottom-left pixel.
    bool Transparent = false;
    std::optional<WinColour> TransparentColour;
    // The canvas font (its pixel size is set from points at 96 dpi).
    QFont Font;

    // A new bitmap of the client size, filled with one colour; the fixed
    // transparent colour returns to automatic, as with any new picture.
    QImage& NewPicture(WinColour fill = kClWhite);
    // The bitmap to draw on: the existing one, or a new white one of the
    // client size.
    QImage& Canvas();
    // Puts a picture in (converted to Format_RGB32).
    void SetPicture(QImage picture);
    // The colour the control leaves out when it shows the bitmap
    // transparently.
    WinColour EffectiveTransparentColour() const;
};

}  // namespace media

namespace media {

// The picture as a BMP file of 24 bits per pixel (no palette, rows
// bottom-up, each padded to 4 bytes), whatever the picture's own format,
// handed to sink a few rows at a time so no second copy of a large picture
// is held. False for a null picture or one too large for the format.
bool WriteBmp24(const QImage& picture, const std::function<void(QByteArrayView)>& sink);

}  // namespace media
