#pragma once

#include "reference_model.h"

#include <QImage>
#include <QString>
#include <string>

namespace testimages {

// Picture pixels: (0x20 + x, 0x60 + y, 0xA0); page pixels: (0x90 + x,
// 0x10 + y, 0x05). Every pixel of either tells where it came from. The
// picture has one pure red pixel (it keys the masks), at (1, 1).
inline QImage Picture(int w, int h, bool withRed = true) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgb((0x20 + x) & 0xFF, (0x60 + y) & 0xFF, 0xA0));
        }
    }
    if (withRed && w > 1 && h > 1) {
        image.setPixel(1, 1, qRgb(255, 0, 0));
    }
    return image;
}

inline QImage Page(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgb((0x90 + x) & 0xFF, (0x10 + y) & 0xFF, 0x05));
        }
    }
    return image;
}

// The first differing pixel, or an empty string when the images are equal.
inline std::string Difference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + QString::number(actual.pixel(x, y), 16).toStdString() +
                       " instead of " + QString::number(expected.pixel(x, y), 16).toStdString();
            }
        }
    }
    return {};
}

// One character per page pixel: '#' where the page shows the picture pixel
// of the same place in the element at (X, Y) (one to one), 'R' for the
// picture's red pixel, '.' where it keeps its own pixel, '?' otherwise.
inline std::string Map(const QImage& page, const QImage& original, const QImage& pic, int X,
                       int Y) {
    std::string out;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const int px = x - X, py = y - Y;
            const QRgb v = page.pixel(x, y);
            if (px >= 0 && py >= 0 && px < pic.width() && py < pic.height() &&
                v == pic.pixel(px, py)) {
                out += (v & 0xFFFFFF) == 0xFF0000 ? 'R' : '#';
            } else if (v == original.pixel(x, y)) {
                out += '.';
            } else {
                out += '?';
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace testimages
