#include "media/media_toolbox.h"

#include "formats/metafile.h"
#include "gif/gif_compositor.h"
#include "gif/gif_layout.h"
#include "media/masked_image_list.h"
#include "media/media_messages.h"
#include "platform/errors.h"

#include <QPainter>

#include <utility>
#include <vector>

namespace media {
namespace {

// A picture drawn stretched over the client rectangle of c.
QImage stretchedTo(const QImage& image, const PictureTarget& c) {
    if (c.Width <= 0 || c.Height <= 0) {
        return {};
    }
    return gif::StretchNearest(image, QSize(c.Width, c.Height));
}

}  // namespace

MediaToolbox::MediaToolbox(MediaHost host) : host_(std::move(host)) {}

QString MediaToolbox::NotFoundMessage(const QString& tag, const QString& path) const {
    return TaggedMessage(tag, path, msg::kNotFound);
}

QString MediaToolbox::TaggedMessage(const QString& tag, const QString& path, int n) const {
    return tag + host_.options.TagSeparator + msg(msg::kFile) + u' ' + path + u' ' + msg(n);
}

QString MediaToolbox::LoadFailureMessage(const QString& path) const {
    return QStringLiteral("Error 6: ") + msg(msg::kFile) + u' ' + path + u' ' +
           msg(msg::kCouldNotLoad);
}

bool MediaToolbox::fileExists(const QString& drive, const QString& path) const {
    return host_.fs && host_.fs->isFile(platform::VPath(drive + path));
}

bool MediaToolbox::FindMediaFile(const QString& path) {
    if (!host_.drives) {
        return false;
    }
    core::DriveState& d = *host_.drives;
    if (fileExists(d.MediaDrive, path)) {
        return true;
    }
    const QString tried[] = {d.CdDrive, d.KnownDrives[0], d.KnownDrives[1], d.KnownDrives[2],
                             d.KnownDrives[3]};
    for (const QString& drive : tried) {
        d.MediaDrive = drive;
        if (fileExists(drive, path)) {
            return true;
        }
    }
    if (SearchAllDrives(path)) {
        return true;
    }
    if (host_.options.ReportFoundNowhere && host_.showMessage) {
        host_.showMessage(msg(msg::kFoundNowhere));
    }
    return false;
}

bool MediaToolbox::SearchAllDrives(const QString& path) {
    bool found = false;
    if (!host_.fs || !host_.drives) {
        return false;
    }
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        if (core::DriveTypeName(host_.fs->drives(), QChar(letter)) == core::kUnknownDriveName) {
            continue;
        }
        const QString drive = QString(QChar(letter)) + u':';
        if (fileExists(drive, path)) {
            host_.drives->MediaDrive = drive;
            found = true;
        }
    }
    return found;
}

std::optional<platform::VPath> MediaToolbox::findOrReport(const QString& path, const QString& tag) {
    if (!FindMediaFile(path)) {
        if (host_.showMessage) {
            host_.showMessage(NotFoundMessage(tag, path));
        }
        return std::nullopt;
    }
    return platform::VPath(host_.drives->MediaDrive + path);
}

LoadResult MediaToolbox::fail(LoadResult result, const QString& name) {
    PictureFrameCount = 1;
    if (host_.showMessage) {
        if (result == LoadResult::Unsupported) {
            host_.showMessage(msg(msg::kFormatUnsupported));
        } else if (host_.options.ReportLoadFailures) {
            host_.showMessage(LoadFailureMessage(name));
        }
    }
    return result;
}

LoadResult MediaToolbox::LoadPictureFile(PictureTarget& c, const platform::VPath& path) {
    PictureFrameCount = 1;
    const PictureKind kind = PictureKindOfExtension(path.extensionUpper());
    const LoadResult failure = kind == PictureKind::Other ? LoadResult::Unsupported
                                                          : LoadResult::Unreadable;
    if (!host_.fs) {
        return fail(failure, path.text());
    }
    // A file larger than the whole budget is refused unread.
    QByteArray bytes;
    try {
        bytes = host_.fs->readAll(
            path, qint64(std::min<std::size_t>(host_.options.PictureMemoryBudgetBytes, INT64_MAX)));
    } catch (const platform::FileError&) {
        return fail(failure, path.text());
    }
    return LoadPictureData(c, bytes, path.text());
}

LoadResult MediaToolbox::loaded(PictureTarget& c, QSize natural, QImage picture) {
    PictureWidth = natural.width();
    PictureHeight = natural.height();
    c.SetPicture(std::move(picture));
    return LoadResult::Loaded;
}

LoadResult MediaToolbox::loadGif(PictureTarget& c, QByteArrayView bytes, const QString& name) {
    const std::size_t budget = host_.options.PictureMemoryBudgetBytes;
    gif::GifCompositor gif;
    gif.setMemoryBudgetBytes(budget);
    if (!gif.LoadFromStream(bytes) || !gif.HasImage()) {
        return fail(LoadResult::Unreadable, name);
    }
    if (!gif.IsAnimated()) {
        const QImage* bitmap = gif.GetBitmap();
        if (!bitmap || bitmap->isNull()) {
            return fail(LoadResult::Unreadable, name);
        }
        const QImage picture = bitmap->convertToFormat(QImage::Format_RGB32);
        return loaded(c, picture.size(), stretchedTo(picture, c));
    }
    // The strip holds each frame as the control shows it once it has moved
    // to that frame: composed at the logical size over what the earlier
    // frames left. Optimised files store only the changed rectangle of a
    // frame, so their raw bitmaps would make a garbled strip.
    const int n = gif.FrameCount();
    const int w = gif.LogicalWidth();
    const int h = gif.LogicalHeight();
    if (PixelBytes(qint64(n) * w, h) > budget) {
        return fail(LoadResult::Unreadable, name);
    }
    if (c.Width <= 0 || c.Height <= 0) {
        PictureFrameCount = n;
        return loaded(c, QSize(n * w, h), QImage());
    }
    // Only the strip as c shows it is made, stretched over its client size
    // (nearest pixel, as gif::StretchNearest draws it: target column X takes
    // strip column X * stripWidth div Width): each frame, once composed,
    // gives the target columns that fall in it. The whole strip of a long
    // animation would hold many times the memory for nothing.
    const qint64 stripWidth = qint64(n) * w;
    const int outWidth = c.Width;
    const int outHeight = c.Height;
    QImage out(outWidth, outHeight, QImage::Format_RGB32);
    if (out.isNull()) {
        return fail(LoadResult::Unreadable, name);
    }
    std::vector<int> sourceRow(static_cast<std::size_t>(outHeight));
    for (int y = 0; y < outHeight; ++y) {
        sourceRow[std::size_t(y)] = int(qint64(y) * h / outHeight);
    }
    int x = 0;
    for (int i = 1; i <= n; ++i) {
        if (i != gif.CurrentFrame()) {
            gif.SetCurrentFrame(i);
        }
        const qint64 frameLeft = qint64(i - 1) * w;
        const qint64 frameRight = frameLeft + w;
        const int first = x;
        while (x < outWidth && qint64(x) * stripWidth / outWidth < frameRight) {
            ++x;
        }
        if (x == first) {
            continue;
        }
        const QImage& frame = gif.ComposedImage();
        for (int y = 0; y < outHeight; ++y) {
            const auto* in =
                reinterpret_cast<const QRgb*>(frame.constScanLine(sourceRow[std::size_t(y)]));
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int k = first; k < x; ++k) {
                to[k] = in[qint64(k) * stripWidth / outWidth - frameLeft];
            }
        }
    }
    PictureFrameCount = n;
    return loaded(c, QSize(n * w, h), out);
}

LoadResult MediaToolbox::LoadPictureData(PictureTarget& c, QByteArrayView bytes,
                                         const QString& name) {
    PictureFrameCount = 1;
    const std::size_t budget = host_.options.PictureMemoryBudgetBytes;
    const PictureKind kind = PictureKindOfExtension(platform::VPath(name).extensionUpper());
    const bool drawnOverClient = kind != PictureKind::Bitmap && kind != PictureKind::Other;
    if (drawnOverClient && PixelBytes(c.Width, c.Height) > budget) {
        return fail(LoadResult::Unreadable, name);
    }
    switch (kind) {
        case PictureKind::Jpeg: {
            DecodedImage d = DecodeJpegReusing(bytes, std::exchange(c.Spare, QImage()), budget);
            if (!d.ok()) {
                return fail(LoadResult::Unreadable, name);
            }
            return loaded(c, d.image.size(), stretchedTo(d.image, c));
        }
        case PictureKind::Bitmap: {
            DecodedImage d = DecodeWithQt(bytes, "bmp", budget);
            if (!d.ok()) {
                return fail(LoadResult::Unreadable, name);
            }
            return loaded(c, d.image.size(), d.image);
        }
        case PictureKind::Icon: {
            DecodedImage d = DecodeWithQt(bytes, "ico", budget);
            if (!d.ok()) {
                return fail(LoadResult::Unreadable, name);
            }
            // The icon over a white picture of its own size, then stretched.
            QImage flat(d.image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            {
                QPainter p(&flat);
                p.drawImage(0, 0, d.image);
            }
            return loaded(c, flat.size(), stretchedTo(flat, c));
        }
        case PictureKind::Metafile: {
            auto metafile = formats::Metafile::parse(bytes);
            if (!metafile) {
                return fail(LoadResult::Unreadable, name);
            }
            metafile->setMemoryBudgetBytes(budget);
            QImage picture;
            if (c.Width > 0 && c.Height > 0) {
                picture = metafile->toImage(QSize(c.Width, c.Height), Qt::white);
                if (picture.isNull()) {
                    return fail(LoadResult::Unreadable, name);
                }
            }
            return loaded(c, metafile->size(), std::move(picture));
        }
        case PictureKind::Gif: return loadGif(c, bytes, name);
        case PictureKind::Other: break;
    }
    DecodedImage d = DecodeWithQt(bytes, nullptr, budget);
    if (!d.ok()) {
        return fail(LoadResult::Unsupported, name);
    }
    return loaded(c, d.image.size(), d.image);
}

bool MediaToolbox::drawMarker(PictureTarget& c, const QString& text, WinColour colour1,
                              WinColour colour2, const QString& gradientKind) {
    if (text == msg(msg::kSolidColour)) {
        FillColour(c, colour1);
    } else if (text == msg(msg::kGradient)) {
        FillGradient(c, colour1, colour2, GradientKindOfText(gradientKind, host_.message));
    } else if (text == msg(msg::kDisappear)) {
        FillColour(c, kClBlack);
    } else if (text == msg(msg::kBackgroundDisappear)) {
        // Nothing is drawn.
    } else {
        return false;
    }
    return true;
}

bool MediaToolbox::ShowElementPicture(PictureTarget& c, const QString& text, const QString& tag1,
                                      const QString& tag2, WinColour colour1, WinColour colour2,
                                      const QString& gradientKind, const QString& filter,
                                      const PictureSource* source) {
    const bool transparency = IsTransparencyFilter(filter, host_.message);
    c.Transparent = transparency && !host_.options.TransparencyByLayers;
    if (!drawMarker(c, text, colour1, colour2, gradientKind)) {
        const auto report = [&](const QString& message) {
            if (host_.showMessage) {
                host_.showMessage(message);
            }
        };
        if (source) {
            if (!source->locate || !source->locate(text)) {
                report(TaggedMessage(tag1, text, source->notFoundMessage));
                if (host_.closeMainWindow) {
                    host_.closeMainWindow();
                }
                return false;
            }
            if (source->load && source->load(c, text) == LoadResult::Unreadable) {
                report(TaggedMessage(tag2, text, msg::kCouldNotLoad));
                return false;
            }
        } else {
            if (!FindMediaFile(text)) {
                report(NotFoundMessage(tag1, text));
                if (host_.closeMainWindow) {
                    host_.closeMainWindow();
                }
                return false;
            }
            const platform::VPath path(host_.drives->MediaDrive + text);
            if (LoadPictureFile(c, path) == LoadResult::Unreadable) {
                report(TaggedMessage(tag2, path.text(), msg::kCouldNotLoad));
                return false;
            }
        }
    }
    if (!transparency && filter != msg(msg::kFilterNone)) {
        ApplyPictureEffect(c, filter, host_.message);
    }
    return true;
}

bool MediaToolbox::ShowElementPicture(PictureTarget& c, const QString& text, const QString& tag,
                                      WinColour colour1, WinColour colour2,
                                      const QString& gradientKind, const QString& filter,
                                      LoadResult* loaded) {
    if (loaded) {
        *loaded = LoadResult::Loaded;
    }
    const bool transparency = IsTransparencyFilter(filter, host_.message);
    c.Transparent = transparency;
    if (!drawMarker(c, text, colour1, colour2, gradientKind)) {
        const auto path = findOrReport(text, tag);
        if (!path) {
            if (loaded) {
                *loaded = LoadResult::NotFound;
            }
            return false;
        }
        const LoadResult result = LoadPictureFile(c, *path);
        if (loaded) {
            *loaded = result;
        }
    }
    // Only the effects 204-216 change the picture. The test for the other
    // filters stays: in a language table without those lines their texts
    // coincide with the effects'.
    if (!transparency && filter != msg(msg::kFilterNone)) {
        ApplyPictureEffect(c, filter, host_.message);
    }
    return true;
}

void MediaToolbox::ApplyTransparencyFilter(PictureTarget& c, const QString& keyword) {
    if (const auto colour = TransparencyOfFilter(keyword, c.Picture, host_.message)) {
        c.TransparentColour = *colour;
        c.Transparent = true;
        CurrentTransparentColour = *colour;
    } else {
        CurrentTransparentColour = kClNone;
        c.Transparent = false;
    }
}

MediaOpened MediaToolbox::OpenMediaPlayerFile(platform::MediaPlayer& player,
                                              const platform::VPath& path, QWidget* display,
                                              platform::MediaPlayer::OpenMode mode) {
    const QString ext = path.extensionUpper();
    QWidget* window = ext == u".WAV" || ext == u".MID" ? nullptr : display;
    MpegVideo = ext == u".MPEG" || ext == u".MPG";
    MediaOpened opened;
    if (!host_.options.IgnoreOpenFailures) {
        opened.probe = player.probe(path, platform::kMediaProbeTimeoutMs);
    }
    opened.play = player.open(path, window, mode);
    return opened;
}

bool MediaToolbox::OpenElementMedia(const QString& text, platform::MediaPlayer& player,
                                    const QString& tag, QWidget* display,
                                    platform::MediaPlayer::OpenMode mode, MediaOpened* opened) {
    for (int marker : host_.options.NoMediaMarkers) {
        if (text == msg(marker)) {
            return true;
        }
    }
    const auto path = findOrReport(text, tag);
    if (!path) {
        return false;
    }
    const MediaOpened result = OpenMediaPlayerFile(player, *path, display, mode);
    if (opened) {
        *opened = result;
    }
    return true;
}

}  // namespace media
