#pragma once

#include "media/colours.h"

#include <QImage>
#include <cstdint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace media {

// A list of equal-sized pictures, each with a mask made from a key colour by
// exact match (no tolerance, no smoothing): the player's layers, the frame
// strips and the shadowed text are drawn through it.
class MaskedImageList {
public:
    enum class DrawingStyle {
        Normal,       // the whole picture
        Transparent,  // the picture without its masked pixels
    };

    MaskedImageList() = default;
    MaskedImageList(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size empties the list.
    void SetSize(int width, int height);
    int Count() const { return int(images_.size()); }
    void Clear() { images_.clear(); }
    // Empties the list, appending its pictures to into (empty entries give
    // nothing): their memory can hold the next pictures of their size.
    void TakePictures(std::vector<QImage>& into);

    // Adds a picture of the list's size, which the list keeps (as
    // Format_RGB32); the pixels of the key colour are masked (nothing is
    // masked without one). Returns the index, or -1 when the list refuses it
    // (a picture of another size, an empty size).
    int AddMasked(QImage picture, std::optional<WinColour> key);
    // Adds an empty entry that draws nothing: a picture that could not be
    // loaded keeps its place in play order. Returns its index.
    int AddEmpty();
    // Removes entry index; the later ones move up. False for an index
    // outside the list.
    bool Delete(int index);
    // Puts picture, masked by key, in the place of entry index. False (the
    // list unchanged) for an index outside the list or a picture AddMasked
    // would refuse.
    bool Replace(int index, QImage picture, std::optional<WinColour> key);
    // Whether entry index holds a picture (false outside the list).
    bool HasPicture(int index) const {
        return index >= 0 && index < Count() && !images_[std::size_t(index)].picture.isNull();
    }

    // Draws picture index at (x, y) on canvas (Format_RGB32), clipped.
    // Nothing happens for an index outside the list.
    void Draw(QImage& canvas, int x, int y, int index, DrawingStyle style) const;

    // The stored picture and mask (true = masked) of an entry.
    const QImage& Image(int index) const { return images_.at(std::size_t(index)).picture; }
    bool IsMasked(int index, int x, int y) const;

private:
    struct Entry {
        QImage picture;             // Format_RGB32; null for an empty entry
        std::vector<std::uint8_t> masked;  // 1 = masked, row by row; empty when none is
    };
    // The entry of a picture of the list's size, or nothing.
    std::optional<Entry> makeEntry(QImage picture, std::optional<WinColour> key) const;
    int width_ = 0;
    int height_ = 0;
    std::vector<Entry> images_;
};

// The rectangle (x, y, w, h) of a picture as a new w × h picture; the parts
// outside the source are black.
QImage CopyRectOf(const QImage& source, int x, int y, int w, int h);

// Frame i of a strip (columns i × w to (i + 1) × w) replaced by frame, a
// Format_RGB32 picture w wide and as high as the strip.
void SetStripFrame(QImage& strip, int i, const QImage& frame);

// Cuts the n frames of a strip (frame i at columns i × w to (i + 1) × w) into
// the list, each masked with key (nothing when absent). A frame the list
// refuses calls onFrameFailure with its index, and the next frame follows.
// Returns the number of frames added.
int SplitStripToImageList(const QImage& strip, MaskedImageList& list, int frameCount,
                          int frameHeight, int frameWidth, std::optional<WinColour> key,
                          const std::function<void(int frame)>& onFrameFailure);

// Each frame of the strip replaced by itself drawn transparently (key colour
// m) over the background's patch (x, y, w, h) under the element. The strip
// becomes a new picture of n × w by h; the list is emptied afterwards. False,
// with the strip unchanged, when the frames cannot be cut or the sizes are
// not positive.
bool ComposeFramesOnBackground(MaskedImageList& list, QImage& strip, const QImage& background,
                               int frameCount, WinColour maskColour, int frameHeight,
                               int frameWidth, int top, int left);

}  // namespace media
