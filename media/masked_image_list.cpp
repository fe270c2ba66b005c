#include "media/masked_image_list.h"

#include "media/picture.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace media {

void MaskedImageList::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    images_.clear();
}

std::optional<MaskedImageList::Entry> MaskedImageList::makeEntry(
    QImage picture, std::optional<WinColour> key) const {
    if (width_ <= 0 || height_ <= 0 || picture.width() != width_ || picture.height() != height_) {
        return std::nullopt;
    }
    Entry e;
    e.picture = std::move(ToRgb32(picture));
    if (const std::optional<QRgb> k = key ? KeyRgb(*key) : std::nullopt) {
        e.masked.assign(std::size_t(width_) * std::size_t(height_), 0);
        bool any = false;
        for (int y = 0; y < height_; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(e.picture.constScanLine(y));
            for (int x = 0; x < width_; ++x) {
                if (MatchesKey(line[x], *k)) {
                    e.masked[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = 1;
                    any = true;
                }
            }
        }
        if (!any) {
            e.masked.clear();
        }
    }
    return e;
}

int MaskedImageList::AddMasked(QImage picture, std::optional<WinColour> key) {
    std::optional<Entry> e = makeEntry(std::move(picture), key);
    if (!e) {
        return -1;
    }
    images_.push_back(std::move(*e));
    return int(images_.size()) - 1;
}

void MaskedImageList::TakePictures(std::vector<QImage>& into) {
    for (Entry& e : images_) {
        if (!e.picture.isNull()) {
            into.push_back(std::move(e.picture));
        }
    }
    images_.clear();
}

int MaskedImageList::AddEmpty() {
    images_.emplace_back();
    return int(images_.size()) - 1;
}

bool MaskedImageList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    images_.erase(images_.begin() + index);
    return true;
}

bool MaskedImageList::Replace(int index, QImage picture, std::optional<WinColour> key) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    std::optional<Entry> e = makeEntry(std::move(picture), key);
    if (!e) {
        return false;
    }
    images_[std::size_t(index)] = std::move(*e);
    return true;
}

bool MaskedImageList::IsMasked(int index, int x, int y) const {
    const Entry& e = images_.at(std::size_t(index));
    if (e.masked.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    return e.masked[std::size_t(y) * std::size_t(width_) + std::size_t(x)] != 0;
}

void MaskedImageList::Draw(QImage& canvas, int x, int y, int index, DrawingStyle style) const {
    if (index < 0 || index >= Count() || canvas.isNull()) {
        return;
    }
    const Entry& e = images_[std::size_t(index)];
    if (e.picture.isNull()) {
        return;
    }
    ToRgb32(canvas);
    const int x0 = std::max(0, -x);
    const int y0 = std::max(0, -y);
    const int x1 = std::min(width_, canvas.width() - x);
    const int y1 = std::min(height_, canvas.height() - y);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const bool keyed = style == DrawingStyle::Transparent && !e.masked.empty();
    for (int sy = y0; sy < y1; ++sy) {
        const QRgb* src = reinterpret_cast<const QRgb*>(e.picture.constScanLine(sy));
        QRgb* dst = reinterpret_cast<QRgb*>(canvas.scanLine(y + sy)) + x;
        if (!keyed) {
            std::memcpy(dst + x0, src + x0, std::size_t(x1 - x0) * 4);
            continue;
        }
        const std::size_t row = std::size_t(sy) * std::size_t(width_);
        for (int sx = x0; sx < x1; ++sx) {
            if (!e.masked[row + std::size_t(sx)]) {
                dst[sx] = src[sx];
            }
        }
    }
}

QImage CopyRectOf(const QImage& source, int x, int y, int w, int h) {
    QImage out(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    out.fill(ToQRgb(kClBlack));
    if (source.isNull() || w <= 0 || h <= 0) {
        return out;
    }
    const QImage src = source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    const int x0 = std::max(0, -x);
    const int y0 = std::max(0, -y);
    const int x1 = std::min(w, src.width() - x);
    const int y1 = std::min(h, src.height() - y);
    for (int oy = y0; oy < y1; ++oy) {
        if (x0 >= x1) {
            break;
        }
        std::memcpy(reinterpret_cast<QRgb*>(out.scanLine(oy)) + x0,
                    reinterpret_cast<const QRgb*>(src.constScanLine(y + oy)) + x + x0,
                    std::size_t(x1 - x0) * 4);
    }
    return out;
}

void SetStripFrame(QImage& strip, int i, const QImage& frame) {
    const std::size_t w = std::size_t(frame.width());
    for (int y = 0; y < frame.height(); ++y) {
        std::memcpy(reinterpret_cast<QRgb*>(strip.scanLine(y)) + std::size_t(i) * w,
                    frame.constScanLine(y), w * 4);
    }
}

int SplitStripToImageList(const QImage& strip, MaskedImageList& list, int frameCount,
                          int frameHeight, int frameWidth, std::optional<WinColour> key,
                          const std::function<void(int frame)>& onFrameFailure) {
    int added = 0;
    if (frameCount > 0 && (frameWidth <= 0 || frameHeight <= 0)) {
        // No frame can be cut: one failure, not one per frame.
        if (onFrameFailure) {
            onFrameFailure(0);
        }
        return 0;
    }
    for (int i = 0; i < frameCount; ++i) {
        QImage frame = CopyRectOf(strip, int(qint64(i) * frameWidth), 0, frameWidth, frameHeight);
        if (list.AddMasked(std::move(frame), key) >= 0) {
            ++added;
        } else if (onFrameFailure) {
            onFrameFailure(i);
        }
    }
    return added;
}

bool ComposeFramesOnBackground(MaskedImageList& list, QImage& strip, const QImage& background,
                               int frameCount, WinColour maskColour, int frameHeight,
                               int frameWidth, int top, int left) {
    if (frameCount <= 0 || frameWidth <= 0 || frameHeight <= 0 ||
        qint64(frameCount) * frameWidth > qint64(std::numeric_limits<int>::max() / 4)) {
        return false;
    }
    const int first = list.Count();
    // The frames are all of one size, so the list takes all of them or none.
    bool refused = false;
    SplitStripToImageList(strip, list, frameCount, frameHeight, frameWidth, maskColour,
                          [&refused](int) { refused = true; });
    if (refused) {
        list.Clear();
        return false;
    }
    const QImage patch = CopyRectOf(background, left, top, frameWidth, frameHeight);
    QImage out(frameCount * frameWidth, frameHeight, QImage::Format_RGB32);
    for (int i = 0; i < frameCount; ++i) {
        SetStripFrame(out, i, patch);
        list.Draw(out, i * frameWidth, 0, first + i, MaskedImageList::DrawingStyle::Transparent);
    }
    strip = std::move(out);
    list.Clear();
    return true;
}

}  // namespace media
