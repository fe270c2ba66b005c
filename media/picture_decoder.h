#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>

// Decoding of raster pictures held in memory, under one memory budget that
// every decoder obeys: our GIF decoder, libjpeg-turbo and Qt's image readers.
// A file whose header announces more than the budget allows is refused before
// anything is allocated, so an absurd size fails cleanly.
namespace media {

// Bytes that one picture load may take in all (decoded pixels and the
// decoder's own buffers): 1 GiB, as for GIF files.
inline constexpr std::size_t kDefaultPictureBudgetBytes = std::size_t(1) << 30;

// The kinds LoadPictureFile tells apart by the upper-cased extension.
enum class PictureKind { Jpeg, Bitmap, Icon, Metafile, Gif, Other };
PictureKind PictureKindOfExtension(const QString& upperExtension);

enum class DecodeStatus {
    Ok,
    Unreadable,   // not a picture of that kind, or its data are broken
    TooLarge,     // the picture would pass the memory budget
    Unsupported,  // no decoder knows the format
};

struct DecodedImage {
    DecodeStatus status = DecodeStatus::Unreadable;
    QImage image;  // Format_RGB32 (icons: Format_ARGB32) when status is Ok
    QString detail;  // the decoder's own words, for diagnostics
    bool ok() const { return status == DecodeStatus::Ok; }
};

// The bytes a Format_RGB32 picture of that size needs, or SIZE_MAX when the
// size cannot be held at all.
std::size_t PixelBytes(qint64 width, qint64 height);

// A JPEG through libjpeg-turbo's own API (baseline and progressive, grey,
// YCbCr, RGB and Adobe CMYK). The number of progressive scans is bounded, so
// a crafted file cannot make the decoder work without end.
DecodedImage DecodeJpeg(QByteArrayView bytes, std::size_t budget = kDefaultPictureBudgetBytes);

// The same, written into spare's memory when spare is a Format_RGB32
// picture of exactly the decoded size that nothing else shares (else into a
// new picture): every pixel is the decoder's, so the result is the same.
DecodedImage DecodeJpegReusing(QByteArrayView bytes, QImage spare,
                               std::size_t budget = kDefaultPictureBudgetBytes);

// The same, decoded straight at a smaller size for thumbnails and slides:
// libjpeg-turbo scales by n/8 while it decodes, and the smallest n whose
// picture is at least minSize on both sides is taken (the full size when
// even that is smaller: nothing is enlarged). The image is that picture, not
// minSize; the caller stretches it where it goes. The budget counts the
// scaled picture and, for a progressive file, its full-size coefficients.
DecodedImage DecodeJpegScaled(QByteArrayView bytes, QSize minSize,
                              std::size_t budget = kDefaultPictureBudgetBytes);

// A JPEG's size read from its header alone, nothing decoded: Ok with the
// size, or Unreadable when no header can be read.
struct JpegSize {
    DecodeStatus status = DecodeStatus::Unreadable;
    QSize size;
    QString detail;
    bool ok() const { return status == DecodeStatus::Ok; }
};
JpegSize ReadJpegSize(QByteArrayView bytes);

// A picture through Qt's readers: format "bmp", "ico", or nullptr to decide
// from the content (JPEG and GIF content go to our own decoders instead).
// Qt's allocation limit is set from the budget for the read. For icons the
// 32 × 32 image is taken when the file holds one, else the first.
DecodedImage DecodeWithQt(QByteArrayView bytes, const char* format,
                          std::size_t budget = kDefaultPictureBudgetBytes);

}  // namespace media
