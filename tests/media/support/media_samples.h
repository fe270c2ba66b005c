#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <vector>

#include "format_samples.h"

// Pictures of every kind the media toolbox reads, built by the tests, the
// benchmarks and the fuzz corpus: JPEG through libjpeg-turbo's compressor,
// BMP and ICO through Qt; metafiles come from the format samples.
namespace mediatest {

// The format samples, under the names the media tests know them by.
using formatstest::Dib24;
using formatstest::EmfBuilder;
using formatstest::le16;
using formatstest::le32;
using formatstest::QuadrantsPicture;
using formatstest::WmfBuilder;

// A JPEG of the picture (quality 0-100; progressive on request).
QByteArray EncodeJpeg(const QImage& picture, int quality = 90, bool progressive = false);
// A picture with smooth areas and edges, as a photograph has.
QImage PhotoLikePicture(int width, int height);

QByteArray EncodeWithQt(const QImage& picture, const char* format);

// A JPEG whose header claims width × height with no data after it.
QByteArray JpegHeaderClaiming(int width, int height);
// A BMP header (BITMAPINFOHEADER, 24 bits) claiming width × height with no
// pixels.
QByteArray BmpHeaderClaiming(int width, int height);

}  // namespace mediatest
