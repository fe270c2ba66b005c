#include "library/thumbnails.h"

#include "formats/metafile.h"
#include "gif/gif_compositor.h"
#include "library/messages.h"
#include "media/picture_decoder.h"
#include "media/pixels.h"
#include "platform/drives.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/text.h"

#include <algorithm>
#include <stdexcept>

namespace library {

namespace {

// The most a media file read for a thumbnail may take.
constexpr qint64 kMaxMediaBytes = qint64(256) << 20;

// The shrinking loop of FitThumbnail: the long side's length from the box,
// the other by the ratio, until the other fits.
QSize shrink(int naturalLong, int naturalShort, int boxLong, int boxShort, bool landscape,
             QSize natural) {
    long long along = boxLong;
    long long across = media::RoundHalfEven(naturalShort * along, naturalLong);
    int n = 100;
    while (across > boxShort) {
        if (n <= 5) {
            return natural;
        }
        --n;
        along = along * n / 100;
        across = media::RoundHalfEven(naturalShort * along, naturalLong);
    }
    return landscape ? QSize(int(along), int(across)) : QSize(int(across), int(along));
}

MediaPicture decoded(const media::DecodedImage& image, QSize natural) {
    MediaPicture out;
    if (!image.ok()) {
        out.status = MediaPicture::Status::Failed;
        return out;
    }
    out.status = MediaPicture::Status::Ok;
    out.picture = image.image;
    out.natural = natural.isValid() ? natural : image.image.size();
    return out;
}

MediaPicture standIn(const platform::FileSystem& fs, const platform::VPath& programFolder,
                     const QString& name) {
    const platform::VPath path = programFolder.child(name);
    MediaPicture out;
    try {
        out = decoded(media::DecodeWithQt(fs.readAll(path, kMaxMediaBytes), "bmp"), {});
    } catch (const platform::FileError&) {
        out.status = MediaPicture::Status::Failed;
    }
    if (out.status != MediaPicture::Status::Ok) {
        out.status = MediaPicture::Status::Missing;
    }
    return out;
}

}  // namespace

QStringList MediaMasks() {
    return QStringLiteral(
               "*.BMP;*.ICO;*.JPG;*.JPEG;*.WMF;*.MOV;*.AVI;*.MPG;*.MPEG;*.GIF;*.WAV;*.MID;*.MP3")
        .split(u';');
}

QSize ThumbnailBox(int width, int height) {
    return QSize(std::max(width, 1), std::max(height, 1));
}

QSize FitThumbnail(QSize natural, QSize box) {
    const int w0 = natural.width();
    const int h0 = natural.height();
    if ((w0 <= box.width() && h0 <= box.height()) || w0 <= 0 || h0 <= 0) {
        return natural;
    }
    if (w0 > h0) {
        return shrink(w0, h0, box.width(), box.height(), true, natural);
    }
    return shrink(h0, w0, box.height(), box.width(), false, natural);
}

QRect ThumbnailRect(QSize box, QSize fitted) {
    const int left = (box.width() - fitted.width()) / 2;
    const int top = (box.height() - fitted.height()) / 2;
    const int right = (box.width() + fitted.width()) / 2;
    const int bottom = (box.height() + fitted.height()) / 2;
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

bool IsVideoExtension(const QString& ext) {
    return ext == u".AVI" || ext == u".MOV" || ext == u".MPG" || ext == u".MPEG";
}

bool IsSoundExtension(const QString& ext) {
    return ext == u".WAV" || ext == u".MP3" || ext == u".MID";
}

MediaPicture DrawMediaFile(const platform::FileSystem& fs, const platform::VPath& file,
                           const platform::VPath& programFolder, QSize box) {
    const QString ext = file.extensionUpper();
    if (IsVideoExtension(ext)) {
        return standIn(fs, programFolder, QStringLiteral("video.bmp"));
    }
    if (IsSoundExtension(ext)) {
        return standIn(fs, programFolder, QStringLiteral("son.bmp"));
    }
    MediaPicture failed;
    failed.status = MediaPicture::Status::Failed;
    try {
        if (ext == u".JPG" || ext == u".JPEG") {
            const QByteArray bytes = fs.readAll(file, kMaxMediaBytes);
            const media::JpegSize size = media::ReadJpegSize(bytes);
            if (!size.ok()) {
                return failed;
            }
            const QSize fitted = FitThumbnail(size.size, box);
            return decoded(media::DecodeJpegScaled(bytes, fitted), size.size);
        }
        if (ext == u".BMP" || ext == u".ICO") {
            return decoded(media::DecodeWithQt(fs.readAll(file, kMaxMediaBytes),
                                               ext == u".BMP" ? "bmp" : "ico"),
                           {});
        }
        if (ext == u".WMF") {
            const auto metafile = formats::Metafile::parse(fs.readAll(file, kMaxMediaBytes));
            if (!metafile || metafile->size().isEmpty()) {
                return failed;
            }
            const QSize fitted = FitThumbnail(metafile->size(), box);
            const QImage image = metafile->toImage(fitted);
            if (image.isNull()) {
                return failed;
            }
            return MediaPicture{MediaPicture::Status::Ok, image, metafile->size()};
        }
        if (ext == u".GIF") {
            gif::GifCompositor gif;
            gif.setFirstImageOnly(true);
            if (!gif.LoadFromFile(fs, file) || !gif.HasImage()) {
                return failed;
            }
            const QImage* first = gif.GetBitmap();
            if (!first) {
                return failed;
            }
            return MediaPicture{MediaPicture::Status::Ok, *first,
                                QSize(gif.LogicalWidth(), gif.LogicalHeight())};
        }
    } catch (const platform::FileError&) {
        return failed;
    }
    return {};
}

bool DriveReady(const platform::DriveTable& drives, QChar letter) {
    const QChar upper = letter.toUpper();
    if (upper < u'A' || upper > u'Z') {
        throw std::invalid_argument(msg::kDriveEnabled.toStdString());
    }
    return drives.isReady(upper);
}

QString HandOverPath(const platform::VPath& folder, const QString& name) {
    QString text = folder.text();
    if (!text.endsWith(u'\\')) {
        text += u'\\';
    }
    return text + name;
}

std::optional<QByteArray> HandOverBytes(const QString& line) {
    if (!platform::cp1252::encode(line)) {
        return std::nullopt;
    }
    return platform::joinLinesCrlf({line});
}

}  // namespace library
