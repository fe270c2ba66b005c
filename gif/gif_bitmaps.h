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

// An 8-bit palette bitmap laid out like a device-independent bitmap: rows
// bottom-up (image row 0 is the last row in memory), each padded to a
// multiple of 4 bytes. Pixel values are indices into the palette; an index
// past the palette's end stands for black.
class IndexedBitmap {
public:
    IndexedBitmap() = default;
    IndexedBitmap(int width, int height);  // zero-filled

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    int stride() const { return stride_; }
    static std::size_t bytesFor(int width, int height) {
        return std::size_t(strideFor(width)) * std::size_t(height);
    }
    static int strideFor(int width) { return (width + 3) & ~3; }

    // Image row y (0 = top).
    std::uint8_t* scanLine(int y) { return bits_.data() + std::size_t(height_ - 1 - y) * stride_; }
    const std::uint8_t* scanLine(int y) const {
        return bits_.data() + std::size_t(height_ - 1 - y) * stride_;
    }
    std::uint8_t pixel(int x, int y) const { return scanLine(y)[x]; }
    const std::uint8_t* bits() const { return bits_.data(); }

    const QList<QRgb>& palette() const { return palette_; }
    void setPalette(QList<QRgb> palette) { palette_ = std::move(palette); }
    // The palette padded to 256 entries with opaque black.
    std::vector<QRgb> lookupTable() const;

    // A top-down QImage::Format_Indexed8 copy with the same palette.
    QImage toQImage() const;

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> bits_;
    QList<QRgb> palette_;
};

// A 1-bit bitmap: bit set = white = transparent. Rows bottom-up, most
// significant bit first, each padded to a multiple of 4 bytes.
class MaskBitmap {
public:
    MaskBitmap() = default;
    MaskBitmap(int width, int height, bool filled);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isNull() const { return width_ == 0 || height_ == 0; }
    int stride() const { return stride_; }
    static std::size_t bytesFor(int width, int height) {
        return std::size_t(strideFor(width)) * std::size_t(height);
    }
    static int strideFor(int width) { return ((width + 31) / 32) * 4; }

    std::uint8_t* scanLine(int y) { return bits_.data() + std::size_t(height_ - 1 - y) * stride_; }
    const std::uint8_t* scanLine(int y) const {
        return bits_.data() + std::size_t(height_ - 1 - y) * stride_;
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

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> bits_;
};

}  // namespace gif
