#include "gif/gif_bitmaps.h"

#include <algorithm>
#include <cstring>

namespace gif {

BottomUpRows::BottomUpRows(int width, int height, int bitsPerPixel, std::uint8_t fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      stride_(strideFor(width_, bitsPerPixel)),
      bits_(std::size_t(stride_) * std::size_t(height_), fill) {}

std::vector<QRgb> IndexedBitmap::lookupTable() const {
    std::vector<QRgb> table(256, qRgb(0, 0, 0));
    const int n = std::min<int>(256, int(palette_.size()));
    for (int i = 0; i < n; ++i) {
        table[i] = palette_[i] | 0xFF000000u;
    }
    return table;
}

QImage IndexedBitmap::toQImage() const {
    if (isNull()) {
        return {};
    }
    QImage image(width_, height_, QImage::Format_Indexed8);
    QList<QRgb> colours = palette_;
    if (colours.isEmpty()) {
        colours.append(qRgb(0, 0, 0));
    }
    image.setColorTable(colours);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(image.scanLine(y), scanLine(y), std::size_t(width_));
    }
    return image;
}

void MaskBitmap::fillRect(int left, int top, int width, int height, bool on) {
    const int x0 = std::max(0, left);
    const int y0 = std::max(0, top);
    const int x1 = std::min(width_, left + width);
    const int y1 = std::min(height_, top + height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = scanLine(y);
        int x = x0;
        for (; x < x1 && (x & 7); ++x) {
            set(x, y, on);
        }
        const int fullEnd = x + ((x1 - x) & ~7);
        if (fullEnd > x) {
            std::memset(row + (x >> 3), on ? 0xFF : 0x00, std::size_t((fullEnd - x) >> 3));
            x = fullEnd;
        }
        for (; x < x1; ++x) {
            set(x, y, on);
        }
    }
}

void MaskBitmap::copyRect(QPoint to, const MaskBitmap& source, const QRect& part) {
    // Offsets into the part whose pixels lie inside both bitmaps.
    const int x0 = std::max({0, -to.x(), -part.left()});
    const int y0 = std::max({0, -to.y(), -part.top()});
    const int x1 = std::min({part.width(), width_ - to.x(), source.width_ - part.left()});
    const int y1 = std::min({part.height(), height_ - to.y(), source.height_ - part.top()});
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            set(to.x() + x, to.y() + y, source.isSet(part.left() + x, part.top() + y));
        }
    }
}

QImage MaskBitmap::toQImage() const {
    if (isNull()) {
        return {};
    }
    QImage image(width_, height_, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const std::size_t rowBytes = std::size_t((width_ + 7) / 8);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(image.scanLine(y), scanLine(y), rowBytes);
    }
    return image;
}

}  // namespace gif
