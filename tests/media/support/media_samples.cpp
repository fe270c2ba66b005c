#include "media_samples.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>

namespace mediatest {

QByteArray EncodeJpeg(const QImage& picture, int quality, bool progressive) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

QImage PhotoLikePicture(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255) / std::max(1, width - 1);
            const int g = (y * 255) / std::max(1, height - 1);
            const int b = int(127 + 120 * std::sin((x + y) / 23.0));
            const bool edge = ((x / 64) + (y / 64)) % 2 == 0;
            line[x] = qRgb(edge ? r : 255 - r, g, b);
        }
    }
    return img;
}

QByteArray EncodeWithQt(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray JpegHeaderClaiming(int width, int height) {
    QByteArray b;
    b += QByteArray::fromHex("FFD8");
    // A quantisation table.
    b += QByteArray::fromHex("FFDB0043") + QByteArray(1, '\0') + QByteArray(64, '\x01');
    // Baseline start of frame, one component.
    b += QByteArray::fromHex("FFC0000B08");
    b += char(height >> 8);
    b += char(height & 0xFF);
    b += char(width >> 8);
    b += char(width & 0xFF);
    b += QByteArray::fromHex("01011100");
    // A Huffman table and the start of scan, then nothing.
    b += QByteArray::fromHex("FFC4001F00") + QByteArray::fromHex("00010501010101010100000000000000") +
         QByteArray::fromHex("000102030405060708090A0B");
    b += QByteArray::fromHex("FFDA0008010100003F00");
    return b;
}

QByteArray BmpHeaderClaiming(int width, int height) {
    QByteArray b = "BM";
    b += le32(54) + le32(0) + le32(54);
    b += le32(40) + le32(width) + le32(height) + le16(1) + le16(24) + le32(0) + le32(0) +
         le32(2835) + le32(2835) + le32(0) + le32(0);
    return b;
}

}  // namespace mediatest
