#include "media/picture.h"

#include "media/pixels.h"

#include <algorithm>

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

namespace media {
namespace {

void putLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

bool WriteBmp24(const QImage& picture, const std::function<void(QByteArrayView)>& sink) {
    if (picture.isNull()) {
        return false;
    }
    const qint64 width = picture.width();
    const qint64 height = picture.height();
    const qint64 rowBytes = (width * 3 + 3) / 4 * 4;
    const qint64 pixelBytes = rowBytes * height;
    constexpr qint64 kHeaderBytes = 14 + 40;
    if (pixelBytes + kHeaderBytes > qint64(0xFFFFFFFFu)) {
        return false;
    }
    QByteArray header;
    header.reserve(kHeaderBytes);
    header.append("BM", 2);
    putLe(header, quint32(kHeaderBytes + pixelBytes), 4);
    putLe(header, 0, 4);
    putLe(header, kHeaderBytes, 4);
    putLe(header, 40, 4);
    putLe(header, quint32(width), 4);
    putLe(header, quint32(height), 4);
    putLe(header, 1, 2);   // planes
    putLe(header, 24, 2);  // bits per pixel
    putLe(header, 0, 4);   // no compression
    putLe(header, quint32(pixelBytes), 4);
    putLe(header, 3780, 4);  // 96 dpi
    putLe(header, 3780, 4);
    putLe(header, 0, 4);
    putLe(header, 0, 4);
    sink(header);

    // Rows in blocks of about 1 MiB, converted from a 32-bit form as they go.
    const QImage rgb32 =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    const int rowsPerBlock = int(std::max<qint64>(1, (qint64(1) << 20) / rowBytes));
    QByteArray block;
    for (qint64 y = height - 1; y >= 0;) {
        const int rows = int(std::min<qint64>(rowsPerBlock, y + 1));
        block.resize(qsizetype(rows) * rowBytes);
        block.fill('\0');
        for (int r = 0; r < rows; ++r, --y) {
            const auto* in = reinterpret_cast<const QRgb*>(rgb32.constScanLine(int(y)));
            auto* out = reinterpret_cast<uchar*>(block.data()) + qsizetype(r) * rowBytes;
            for (qint64 x = 0; x < width; ++x) {
                out[3 * x] = uchar(qBlue(in[x]));
                out[3 * x + 1] = uchar(qGreen(in[x]));
                out[3 * x + 2] = uchar(qRed(in[x]));
            }
        }
        sink(block);
    }
    return true;
}

}  // namespace media
