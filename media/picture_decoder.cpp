#include "media/picture_decoder.h"

#include "formats/dib.h"
#include "gif/gif_compositor.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

// libjpeg's header expects size_t and FILE to be declared.
#include <jpeglib.h>

namespace media {
namespace {

// More scans than any encoder writes (a progressive JPEG has about ten); a
// crafted file may announce thousands, each a full pass over the picture.
constexpr int kMaxJpegScans = 256;

struct JpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (corrupt data that the decoder goes past) are not shown.
void jpegOutputMessage(j_common_ptr) {}

void jpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxJpegScans) {
            auto* err = reinterpret_cast<JpegError*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "too many scans");
            std::longjmp(err->jump, 1);
        }
    }
}

// Where the decoded lines go. The C++ side owns the picture: nothing with a
// destructor lives in the frame that longjmp returns to.
struct JpegSink {
    void* context;
    // Returns the first line and sets the stride, or nullptr to refuse.
    unsigned char* (*allocate)(void* context, int width, int height, bool cmyk,
                               std::ptrdiff_t* stride);
    std::size_t budget;
    // The least size the picture is decoded at (0 × 0: its full size), and
    // whether only the header is read (the size then lands in width/height).
    int minWidth;
    int minHeight;
    bool headerOnly;
    unsigned width;
    unsigned height;
    int status;  // 0 ok, 1 unreadable, 2 too large
    char message[JMSG_LENGTH_MAX];
};

// libjpeg-turbo's scales are n/8 for n = 1 .. 16; the smallest n up to 8
// whose output reaches the least size on both sides is chosen.
void chooseScale(jpeg_decompress_struct& cinfo, int minWidth, int minHeight) {
    if (minWidth <= 0 && minHeight <= 0) {
        return;
    }
    for (unsigned n = 1; n <= 8; ++n) {
        cinfo.scale_num = n;
        cinfo.scale_denom = 8;
        jpeg_calc_output_dimensions(&cinfo);
        if (cinfo.output_width >= unsigned(std::max(minWidth, 0)) &&
            cinfo.output_height >= unsigned(std::max(minHeight, 0))) {
            return;
        }
    }
}

void decodeJpegInto(const unsigned char* data, unsigned long size, JpegSink* sink) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.output_message = jpegOutputMessage;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (sink->status == 0) {
            sink->status = 1;
        }
        std::snprintf(sink->message, sizeof sink->message, "%s", err.message);
        return;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    sink->width = cinfo.image_width;
    sink->height = cinfo.image_height;
    if (sink->headerOnly) {
        jpeg_destroy_decompress(&cinfo);
        sink->status = 0;
        return;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK
                                 : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB);
    const std::size_t fullPixels = PixelBytes(cinfo.image_width, cinfo.image_height);
    chooseScale(cinfo, sink->minWidth, sink->minHeight);
    const std::size_t pixels =
        sink->minWidth > 0 || sink->minHeight > 0
            ? PixelBytes(cinfo.output_width, cinfo.output_height)
            : fullPixels;
    // Besides the picture, a progressive file keeps every coefficient (two
    // bytes per sample) of the full-size picture, whatever the scale: at most
    // 2 × 3 bytes per pixel before subsampling.
    const std::size_t coefficients =
        cinfo.progressive_mode && fullPixels != std::numeric_limits<std::size_t>::max()
            ? fullPixels / 4 * 6
            : 0;
    if (fullPixels == std::numeric_limits<std::size_t>::max() || pixels > sink->budget ||
        coefficients > sink->budget - pixels) {
        sink->status = 2;
        std::snprintf(err.message, sizeof err.message, "%ux%u passes the memory budget",
                      cinfo.image_width, cinfo.image_height);
        std::longjmp(err.jump, 1);
    }
    cinfo.mem->max_memory_to_use = long(std::min<std::size_t>(
        sink->budget - pixels, std::size_t(std::numeric_limits<long>::max())));
    jpeg_start_decompress(&cinfo);
    std::ptrdiff_t stride = 0;
    unsigned char* first = sink->allocate(sink->context, int(cinfo.output_width),
                                          int(cinfo.output_height), cmyk, &stride);
    if (!first) {
        sink->status = 2;
        std::snprintf(err.message, sizeof err.message, "the picture cannot be allocated");
        std::longjmp(err.jump, 1);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = first + stride * std::ptrdiff_t(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    sink->status = 0;
}

struct JpegPicture {
    QImage image;
    bool cmyk = false;
    QImage spare;  // memory to decode into, when it fits
};

unsigned char* allocateJpeg(void* context, int width, int height, bool cmyk,
                            std::ptrdiff_t* stride) {
    auto* out = static_cast<JpegPicture*>(context);
    out->cmyk = cmyk;
    if (out->spare.width() == width && out->spare.height() == height &&
        out->spare.format() == QImage::Format_RGB32 && out->spare.isDetached()) {
        out->image = std::move(out->spare);
    } else {
        out->image = QImage(width, height, QImage::Format_RGB32);
    }
    if (out->image.isNull()) {
        return nullptr;
    }
    *stride = out->image.bytesPerLine();
    return out->image.bits();
}

// Adobe CMYK JPEGs store inverted ink values.
void cmykToRgb(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        uchar* p = image.scanLine(y);
        QRgb* out = reinterpret_cast<QRgb*>(p);
        for (int x = 0; x < image.width(); ++x) {
            const int c = p[4 * x], m = p[4 * x + 1], ye = p[4 * x + 2], k = p[4 * x + 3];
            out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
}

DecodedImage failure(DecodeStatus status, QString detail) {
    DecodedImage d;
    d.status = status;
    d.detail = std::move(detail);
    return d;
}

bool looksLikeJpeg(QByteArrayView b) {
    return b.size() >= 3 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8 && uchar(b[2]) == 0xFF;
}
bool looksLikeGif(QByteArrayView b) { return b.size() >= 3 && b.first(3) == "GIF"; }

DecodedImage decodeGifFirstFrame(QByteArrayView bytes, std::size_t budget) {
    gif::GifCompositor gif;
    gif.setMemoryBudgetBytes(budget);
    if (!gif.LoadFromStream(bytes) || !gif.HasImage()) {
        return failure(gif.LastFailure() == gif::GifFailure::TooLarge ? DecodeStatus::TooLarge
                                                                      : DecodeStatus::Unreadable,
                       gif.LastFailureText());
    }
    DecodedImage d;
    d.status = DecodeStatus::Ok;
    d.image = gif.ComposedImage();
    return d;
}

// Qt's limit is in megabytes, process-wide; every read sets it from its own
// budget.
void setQtAllocationLimit(std::size_t budget) {
    const std::size_t mb = (budget + (std::size_t(1) << 20) - 1) >> 20;
    QImageReader::setAllocationLimit(int(std::min<std::size_t>(mb, std::size_t(INT_MAX))));
}

}  // namespace

std::size_t PixelBytes(qint64 width, qint64 height) {
    if (width < 0 || height < 0) {
        return std::numeric_limits<std::size_t>::max();
    }
    // QImage holds at most INT_MAX bytes per picture and 32768 × 32768 is
    // far beyond any budget; larger sides cannot be held.
    if (width > (qint64(1) << 20) || height > (qint64(1) << 20)) {
        return std::numeric_limits<std::size_t>::max();
    }
    return std::size_t(width) * std::size_t(height) * 4;
}

PictureKind PictureKindOfExtension(const QString& ext) {
    if (ext == u".JPG" || ext == u".JPEG") {
        return PictureKind::Jpeg;
    }
    if (ext == u".BMP") {
        return PictureKind::Bitmap;
    }
    if (ext == u".ICO") {
        return PictureKind::Icon;
    }
    if (ext == u".WMF" || ext == u".EMF") {
        return PictureKind::Metafile;
    }
    if (ext == u".GIF" || ext == u".GIFF") {
        return PictureKind::Gif;
    }
    return PictureKind::Other;
}

namespace {

DecodedImage decodeJpegAt(QByteArrayView bytes, QSize minSize, std::size_t budget,
                          QImage spare = QImage()) {
    if (bytes.isEmpty()) {
        return failure(DecodeStatus::Unreadable, QStringLiteral("empty file"));
    }
    JpegPicture picture;
    picture.spare = std::move(spare);
    JpegSink sink{};
    sink.context = &picture;
    sink.allocate = allocateJpeg;
    sink.budget = budget;
    sink.minWidth = std::max(minSize.width(), 0);
    sink.minHeight = std::max(minSize.height(), 0);
    decodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()),
                   static_cast<unsigned long>(bytes.size()), &sink);
    if (sink.status != 0) {
        return failure(sink.status == 2 ? DecodeStatus::TooLarge : DecodeStatus::Unreadable,
                       QString::fromLocal8Bit(sink.message));
    }
    if (picture.cmyk) {
        cmykToRgb(picture.image);
    }
    DecodedImage d;
    d.status = DecodeStatus::Ok;
    d.image = std::move(picture.image);
    return d;
}

}  // namespace

DecodedImage DecodeJpeg(QByteArrayView bytes, std::size_t budget) {
    return decodeJpegAt(bytes, QSize(0, 0), budget);
}

DecodedImage DecodeJpegReusing(QByteArrayView bytes, QImage spare, std::size_t budget) {
    return decodeJpegAt(bytes, QSize(0, 0), budget, std::move(spare));
}

DecodedImage DecodeJpegScaled(QByteArrayView bytes, QSize minSize, std::size_t budget) {
    return decodeJpegAt(bytes, minSize, budget);
}

JpegSize ReadJpegSize(QByteArrayView bytes) {
    JpegSize out;
    if (bytes.isEmpty()) {
        out.detail = QStringLiteral("empty file");
        return out;
    }
    JpegSink sink{};
    sink.headerOnly = true;
    decodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()),
                   static_cast<unsigned long>(bytes.size()), &sink);
    if (sink.status != 0) {
        out.detail = QString::fromLocal8Bit(sink.message);
        return out;
    }
    // libjpeg-turbo refuses sides past 65500, so both fit an int.
    out.status = DecodeStatus::Ok;
    out.size = QSize(int(sink.width), int(sink.height));
    return out;
}

DecodedImage DecodeWithQt(QByteArrayView bytes, const char* format, std::size_t budget) {
    if (!format) {
        if (looksLikeJpeg(bytes)) {
            return DecodeJpeg(bytes, budget);
        }
        if (looksLikeGif(bytes)) {
            return decodeGifFirstFrame(bytes, budget);
        }
    }
    // The reader reads the caller's bytes in place.
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    reader.setDecideFormatFromContent(format == nullptr);
    if (!format) {
        const QByteArray detected = reader.format();
        if (detected.isEmpty()) {
            return failure(DecodeStatus::Unsupported, QStringLiteral("unknown picture format"));
        }
        if (detected == "jpeg" || detected == "jpg" || detected == "gif") {
            return failure(DecodeStatus::Unreadable, QStringLiteral("unrecognised picture data"));
        }
    }
    // Whether the handler takes the data is asked before the size is read:
    // reading the size may move the device.
    const bool readable = !format || reader.canRead();
    if (qstrcmp(format, "ico") == 0 && reader.imageCount() > 1) {
        int chosen = 0;
        for (int i = 0; i < reader.imageCount(); ++i) {
            if (reader.jumpToImage(i) && reader.size() == QSize(32, 32)) {
                chosen = i;
                break;
            }
        }
        reader.jumpToImage(chosen);
    }
    const QSize size = reader.size();
    if (size.isValid() && PixelBytes(size.width(), size.height()) > budget) {
        return failure(DecodeStatus::TooLarge, QStringLiteral("%1x%2 passes the memory budget")
                                                   .arg(size.width())
                                                   .arg(size.height()));
    }
    if (!readable) {
        return failure(DecodeStatus::Unreadable, reader.errorString());
    }
    // Qt takes a BMP cut short as read and leaves the missing rows as they
    // were in memory.
    if (reader.format() == "bmp" && !formats::BmpPixelsComplete(bytes)) {
        return failure(DecodeStatus::Unreadable, QStringLiteral("the picture's rows are cut short"));
    }
    setQtAllocationLimit(budget);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return failure(DecodeStatus::Unreadable, reader.errorString());
    }
    DecodedImage d;
    d.status = DecodeStatus::Ok;
    d.image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                      : image.convertToFormat(QImage::Format_RGB32);
    return d;
}

}  // namespace media
