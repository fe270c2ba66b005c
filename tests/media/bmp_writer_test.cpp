#include "media/picture.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

quint32 le(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

QByteArray written(const QImage& picture) {
    QByteArray out;
    EXPECT_TRUE(media::WriteBmp24(picture, [&](QByteArrayView bytes) { out.append(bytes); }));
    return out;
}

}  // namespace

// Whatever the picture's format, the file is 24 bits per pixel with rows
// padded to 4 bytes, and reads back with the same pixels.
TEST(WriteBmp24, EveryFormatGivesTwentyFourBitRowsThatReadBack) {
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
          QImage::Format_Indexed8, QImage::Format_Grayscale8}) {
        QImage picture(5, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                picture.setPixel(x, y, qRgb(40 * x, 80 * y, 255 - 40 * x));
        if (format == QImage::Format_Grayscale8) {
            picture.fill(qRgb(90, 90, 90));
        }
        const QImage source = picture.convertToFormat(format);
        const QByteArray bmp = written(source);
        SCOPED_TRACE(int(format));
        ASSERT_EQ(bmp.left(2), QByteArray("BM"));
        EXPECT_EQ(le(bmp, 28, 2), 24u);
        EXPECT_EQ(le(bmp, 18, 4), 5u);
        EXPECT_EQ(le(bmp, 22, 4), 3u);
        // 5 pixels of 3 bytes padded to 16 bytes a row.
        EXPECT_EQ(bmp.size(), 54 + 16 * 3);
        EXPECT_EQ(le(bmp, 2, 4), quint32(bmp.size()));
        const QImage back = QImage::fromData(bmp, "BMP");
        ASSERT_FALSE(back.isNull());
        const QImage expected = source.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(back.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    }
}

TEST(WriteBmp24, ANullPictureWritesNothing) {
    int calls = 0;
    EXPECT_FALSE(media::WriteBmp24(QImage(), [&](QByteArrayView) { ++calls; }));
    EXPECT_EQ(calls, 0);
}
