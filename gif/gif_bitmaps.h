#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gif {

// Rows laid out like those of a device-independent bitmap: bottom-up (image
// row 0 is the last row in memory), each padded to a multiple of 4 bytes.
class BottomUpRows {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    int stride() const { return stride_; }
    const std::uint8_t* bits() const { return bits_.data(); }

    // Image row y (0 = top).
    std::uint8_t* scanLine(int y) { return bits_.data() + std::size_t(height_ - 1 - y) * stride_; }
    const std::uint8_t* scanLine(int y) const {
        return bits_.data() + std::size_t(height_ - 1 - y) * stride_;
    }

protected:
    BottomUpRows() = default;
    // Every byte set to fill.
    BottomUpRows(int width, int height, int bitsPerPixel, std::uint8_t fill);

    static std::size_t bytesFor(int width, int height, int bitsPerPixel) {
        return std::size_t(strideFor(width, bitsPerPixel)) * std::size_t(height);
    }
    static int strideFor(int width, int bitsPerPixel) {
        return (width * bitsPerPixel + 31) / 32 * 4;
    }

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> bits_;
};

// An 8-bit palette bitmap. Pixel values are indices into the palette; an
// index past the palette's end stands for black.
class IndexedBitmap : public BottomUpRows {
public:
    IndexedBitmap() = default;
    IndexedBitmap(int width, int height) : BottomUpRows(width, height, 8, 0) {}  // zero-filled

    static std::size_t bytesFor(int width, int height) {
        return BottomUpRows::bytesFor(width, height, 8);
    }

    std::uint8_t pixel(int x, int y) const { return scanLine(y)[x]; }

    const QList<QRgb>& palette() const { return palette_; }
    void setPalette(QList<QRgb> palette) { palette_ = std::move(palette); }
    // The palette padded to 256 entries with opaque black.
    std::vector<QRgb> lookupTable() const;

    // A top-down QImage::Format_Indexed8 copy with the same palette.
    QImage toQImage() const;

private:
    QList<QRgb> palette_;
};

// A 1-bit bitmap: bit set = white = transparent, most significant bit first.
class MaskBitmap : public BottomUpRows {
public:
    MaskBitmap() = default;
    MaskBitmap(int width, int height, bool filled)
        : BottomUpRows(width, height, 1, filled ? 0xFF : 0x00) {}

    static std::size_t bytesFor(int width, int height) {
        return BottomUpRows::bytesFor(width, height, 1);
    }

    bool isSet(int x, int y) const { return (scanLine(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void set(int x, int y, bool on) {
        std::uint8_t& b = scanLine(y)[x >> 3];
        const std::uint8_t bit = std::uint8_t(0x80u >> (x & 7));
        b = on ? std::uint8_t(b | bit) : std::uint8_t(b & ~bit);
    }
    // Sets (transparent) or clears (opaque) every pixel of a rectangle,
    // clipped to the bitmap.
    void fillRect(int left, int top, int width, int height, bool on);
    // Copies the part rectangle of another mask onto this one with its
    // top-left corner at to, clipped to both bitmaps.
    void copyRect(QPoint to, const MaskBitmap& source, const QRect& part);

    // A top-down QImage::Format_Mono copy: colour 0 black, colour 1 white.
    QImage toQImage() const;
};

}  // namespace gif
