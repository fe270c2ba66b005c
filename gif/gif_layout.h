#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// Where the animated GIF control draws its image: the painting flags, the
// paint rectangle, the tile positions and the stretching copy. Widget-free so
// that the geometry is tested on its own.
namespace gif {

struct GifLayoutOptions {
    bool Stretch = false;
    bool StretchRatio = false;
    bool StretchBigOnly = false;
    bool Tile = false;
    bool Center = false;
};

// The image is stretched when Stretch or StretchRatio is set and the control's
// size differs from the logical size, unless StretchBigOnly is set and the
// control is at least as wide and as high as the image.
bool IsStretched(const GifLayoutOptions& o, QSize control, QSize logical);

// The rectangle the image is drawn into (empty when the logical size is). A
// ratio stretch centres the image scaled by the smaller of the two factors,
// its edges rounded to the nearest integer, halves to even.
QRect PaintRect(const GifLayoutOptions& o, QSize control, QSize logical);

// The top-left corners of the tiles: (a × i, b × j) for j = 0 .. height div b
// and i = 0 .. width div a, row by row.
std::vector<QPoint> TileOrigins(QSize control, QSize logical);

// A nearest-neighbour copy of src at size dst: destination pixel x takes
// source pixel x × source width div destination width (likewise for y).
QImage StretchNearest(const QImage& src, QSize dst);

}  // namespace gif
