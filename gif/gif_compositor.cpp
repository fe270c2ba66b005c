#include "gif/gif_compositor.h"

#include "platform/errors.h"
#include "platform/fs.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace gif {

bool GifCompositor::LoadFromFile(const platform::FileSystem& fs, const platform::VPath& file) {
    if (!fs.isFile(file)) {
        status_ = gsFileNotFound;
        failure_ = GifFailure::FileNotFound;
        return false;
    }
    if (tooLarge(fs.fileSize(file))) {
        return refuse(GifFailure::TooLarge);
    }
    QByteArray bytes;
    try {
        bytes = fs.readAll(file, qint64(std::min<std::size_t>(budget_, std::size_t(INT64_MAX))));
    } catch (const platform::FileError&) {
        return refuse(GifFailure::Unreadable);
    }
    return loadBytes(std::move(bytes));
}

bool GifCompositor::LoadFromStream(QIODevice& stream) {
    if (!stream.isSequential()) {
        if (tooLarge(stream.size())) {
            return refuse(GifFailure::TooLarge);
        }
        stream.seek(0);
    }
    return loadBytes(stream.readAll());
}

bool GifCompositor::LoadFromStream(QByteArrayView bytes) {
    return loadBytes(bytes.toByteArray());
}

bool GifCompositor::tooLarge(qint64 bytes) const {
    return std::size_t(bytes) > budget_;
}

bool GifCompositor::refuse(GifFailure why) {
    ClearAll();
    status_ = gsLoading;
    failure_ = why;
    return false;
}

bool GifCompositor::loadBytes(QByteArray bytes) {
    // bytes holds its own reference: Decode clears the stored data, which
    // may be where they came from.
    const bool ok = Decode(bytes);
    if (!ok) {
        ClearAll();
    }
    return ok;
}

bool GifCompositor::Decode(const QByteArray& bytes) {
    status_ = gsLoading;
    failure_ = GifFailure::None;
    Clear();
    data_ = bytes;

    GifDecodeOptions options;
    options.FirstImageOnly = firstImageOnly_;
    options.MemoryBudgetBytes = budget_;
    options.OnProgress = OnProgress;
    GifDecodeOutcome outcome = DecodeGif(bytes, options);
    if (!outcome.ok) {
        status_ = outcome.status;
        failure_ = outcome.failure;
        return false;
    }
    gif_ = std::move(outcome.data);

    saved_.assign(gif_.Frames.size(), SavedArea{});
    for (std::size_t i = 0; i < gif_.Frames.size(); ++i) {
        const TGIFFrame& f = gif_.Frames[i];
        if (f.Disposal == 3) {
            saved_[i].background = QImage(f.Width, f.Height, QImage::Format_RGB32);
            saved_[i].background.fill(qRgb(0, 0, 0));
            saved_[i].mask = MaskBitmap(f.Width, f.Height, false);
        }
    }
    composed_ = QImage();
    if (gif_.LogicalWidth > 0 && gif_.LogicalHeight > 0) {
        composed_ = QImage(gif_.LogicalWidth, gif_.LogicalHeight, QImage::Format_RGB32);
        composed_.fill(qRgb(0, 0, 0));
    }
    composedMask_.reset();
    if (gif_.AnyTransparent) {
        composedMask_.emplace(gif_.LogicalWidth, gif_.LogicalHeight, true);
    }
    empty_ = false;
    ++serial_;
    if (FrameCount() > 0) {
        if (OnChanging) {
            OnChanging();
        }
        DrawFrame(1);
        if (OnChange) {
            OnChange();
        }
    }
    status_ = gsSuccess;
    return true;
}

void GifCompositor::Clear() {
    empty_ = true;
    if (OnClear) {
        OnClear();
    }
    gif_ = TGIFData{};
    saved_.clear();
    data_.clear();
    currentFrame_ = 1;
    bitmapCopy_.reset();
    ++serial_;
}

void GifCompositor::ClearAll() {
    Clear();
    composed_ = QImage();
    composedMask_.reset();
}

const TGIFFrame* GifCompositor::Frame(int n) const {
    if (n < 1 || n > FrameCount()) {
        return nullptr;
    }
    return &gif_.Frames[std::size_t(n - 1)];
}

bool GifCompositor::GetFrameInfo(int n, TFrameInfo& info) {
    info = TFrameInfo{};
    const TGIFFrame* f = Frame(n);
    if (!f) {
        status_ = gsFrameOutOfRange;
        return false;
    }
    info.Bitmap = f->Bitmap.toQImage();
    info.Left = f->Left;
    info.Top = f->Top;
    info.Width = f->Width;
    info.Height = f->Height;
    info.Delay = f->Delay;
    info.Interlaced = f->Interlaced;
    info.Transparent = f->Transparent;
    info.TransparentColour = f->transparentColourValue();
    info.Disposal = std::uint8_t(f->Disposal);
    info.Comment = f->Comment;
    return true;
}

const QImage* GifCompositor::GetBitmap() {
    if (!HasImage()) {
        return nullptr;
    }
    if (!bitmapCopy_) {
        bitmapCopy_ = gif_.Frames[0].Bitmap.toQImage();
    }
    return &*bitmapCopy_;
}

bool GifCompositor::SetCurrentFrame(int n) {
    if (n == currentFrame_) {
        return true;
    }
    if (n < 1 || n > FrameCount()) {
        status_ = gsFrameOutOfRange;
        return false;
    }
    if (OnChanging) {
        OnChanging();
    }
    DisposeFrame(currentFrame_);
    currentFrame_ = n;
    DrawFrame(n);
    if (OnFrameShown) {
        OnFrameShown();
    }
    if (OnChange) {
        OnChange();
    }
    return true;
}

namespace {

// The frame's rectangle within the composed image (frames lie inside the
// logical screen, which is enlarged to contain them).
QRect frameRect(const TGIFFrame& f, const QImage& composed) {
    return QRect(f.Left, f.Top, f.Width, f.Height).intersected(composed.rect());
}

// Copies the part rectangle of one 32-bit image onto another with its
// top-left corner at to; both rectangles lie inside their images.
void copyPixels(QImage& destination, QPoint to, const QImage& source, const QRect& part) {
    for (int y = 0; y < part.height(); ++y) {
        std::memcpy(destination.scanLine(to.y() + y) + std::size_t(to.x()) * 4,
                    source.constScanLine(part.top() + y) + std::size_t(part.left()) * 4,
                    std::size_t(part.width()) * 4);
    }
}

}  // namespace

void GifCompositor::DrawFrame(int n) {
    const TGIFFrame* f = Frame(n);
    if (!f || composed_.isNull()) {
        return;
    }
    const QRect r = frameRect(*f, composed_);
    if (r.isEmpty()) {
        return;
    }
    ++serial_;
    if (f->Disposal == 3) {
        SavedArea& s = saved_[std::size_t(n - 1)];
        if (composedMask_) {
            s.mask.copyRect(QPoint(0, 0), *composedMask_, r);
        }
        copyPixels(s.background, QPoint(0, 0), composed_, r);
    }
    const std::vector<QRgb> lut = f->Bitmap.lookupTable();
    const int dx = r.left() - f->Left;
    const int dy = r.top() - f->Top;
    if (f->Transparent) {
        // Opaque pixels of the frame go over what is there; the composed mask
        // stays transparent only where both were.
        // The rows of both masks are looked up once a row, not once a pixel.
        for (int y = 0; y < r.height(); ++y) {
            const std::uint8_t* src = f->Bitmap.scanLine(dy + y) + dx;
            QRgb* dst = reinterpret_cast<QRgb*>(composed_.scanLine(r.top() + y)) + r.left();
            const std::uint8_t* mask = f->Mask.scanLine(dy + y);
            std::uint8_t* shown = composedMask_ ? composedMask_->scanLine(r.top() + y) : nullptr;
            int x = 0;
            while (x < r.width()) {
                const int mx = dx + x;
                if ((mx & 7) == 0 && x + 8 <= r.width() && mask[mx >> 3] == 0xFF) {
                    x += 8;  // eight transparent pixels in one byte
                    continue;
                }
                if (!((mask[mx >> 3] >> (7 - (mx & 7))) & 1)) {
                    dst[x] = lut[src[x]];
                    if (shown) {
                        const int cx = r.left() + x;
                        shown[cx >> 3] = std::uint8_t(shown[cx >> 3] & ~(0x80u >> (cx & 7)));
                    }
                }
                ++x;
            }
        }
    } else {
        if (composedMask_) {
            composedMask_->fillRect(r.left(), r.top(), r.width(), r.height(), false);
        }
        for (int y = 0; y < r.height(); ++y) {
            const std::uint8_t* src = f->Bitmap.scanLine(dy + y) + dx;
            QRgb* dst = reinterpret_cast<QRgb*>(composed_.scanLine(r.top() + y)) + r.left();
            for (int x = 0; x < r.width(); ++x) {
                dst[x] = lut[src[x]];
            }
        }
    }
}

void GifCompositor::DisposeFrame(int n) {
    const TGIFFrame* f = Frame(n);
    if (!f || composed_.isNull()) {
        return;
    }
    const QRect r = frameRect(*f, composed_);
    if (r.isEmpty()) {
        return;
    }
    if (f->Disposal == 2) {
        ++serial_;
        if (composedMask_) {
            composedMask_->fillRect(r.left(), r.top(), r.width(), r.height(), true);
        }
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* dst = reinterpret_cast<QRgb*>(composed_.scanLine(y)) + r.left();
            std::fill(dst, dst + r.width(), qRgb(0, 0, 0));
        }
    } else if (f->Disposal == 3) {
        ++serial_;
        const SavedArea& s = saved_[std::size_t(n - 1)];
        const QRect saved(QPoint(0, 0), r.size());
        if (composedMask_) {
            composedMask_->copyRect(r.topLeft(), s.mask, saved);
        }
        copyPixels(composed_, r.topLeft(), s.background, saved);
    }
}

QImage GifCompositor::ComposedFrame() const {
    if (composed_.isNull()) {
        return {};
    }
    QImage out(composed_.size(), QImage::Format_ARGB32);
    for (int y = 0; y < composed_.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(composed_.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < composed_.width(); ++x) {
            const bool clear = composedMask_ && composedMask_->isSet(x, y);
            dst[x] = clear ? 0u : (src[x] | 0xFF000000u);
        }
    }
    return out;
}

void GifCompositor::WriteData(QIODevice& out) const {
    const qint32 count = qToLittleEndian(qint32(data_.size()));
    if (out.write(reinterpret_cast<const char*>(&count), 4) != 4 ||
        out.write(data_) != data_.size()) {
        throw platform::FileError(QStringLiteral("Cannot write the GIF data"));
    }
}

void GifCompositor::ReadData(QIODevice& in) {
    qint32 count = 0;
    if (in.read(reinterpret_cast<char*>(&count), 4) != 4) {
        throw platform::FileError(QStringLiteral("The GIF data are truncated"));
    }
    count = qFromLittleEndian(count);
    if (count <= 0) {
        return;
    }
    // The count comes from the stream: QIODevice::read sizes its buffer to
    // it before reading, so a corrupt one must not reach it unchecked.
    if (tooLarge(count)) {
        throw platform::FileError(QStringLiteral("The GIF data are too large to load"));
    }
    if (!in.isSequential() && in.bytesAvailable() < count) {
        throw platform::FileError(QStringLiteral("The GIF data are truncated"));
    }
    const QByteArray bytes = in.read(count);
    if (bytes.size() != count) {
        throw platform::FileError(QStringLiteral("The GIF data are truncated"));
    }
    data_.append(bytes);
}

bool GifCompositor::Loaded() {
    if (data_.isEmpty()) {
        return false;
    }
    return loadBytes(data_);
}

bool GifCompositor::Assign(const GifCompositor* source) {
    if (source == this) {
        return !empty_;
    }
    if (!source || source->IsEmpty()) {
        ClearAll();
        return false;
    }
    return loadBytes(source->data_);
}

}  // namespace gif
