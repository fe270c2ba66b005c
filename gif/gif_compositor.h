#pragma once

#include "gif/gif_decoder.h"
#include "platform/fs.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gif {

// What GetFrameInfo tells of one frame. Bitmap is a new copy of the frame's
// 8-bit bitmap (QImage::Format_Indexed8 with the frame's palette).
struct TFrameInfo {
    QImage Bitmap;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Delay = 0;  // milliseconds
    bool Interlaced = false;
    bool Transparent = false;
    std::uint32_t TransparentColour = 0;  // B × 65536 + G × 256 + R
    std::uint8_t Disposal = 0;
    QString Comment;
};

// A loaded GIF and the composition of its frames at the logical screen size,
// free of widgets: the animated GIF control shows what it composes, and
// callers that need the frames as the control shows them (frame strips) walk
// them here with SetCurrentFrame.
//
// The composed image is 32-bit (QImage::Format_RGB32); the composed mask
// exists only when some frame is transparent (bit set = transparent). Frames
// are numbered from 1.
class GifCompositor {
public:
    GifCompositor() = default;
    GifCompositor(const GifCompositor&) = delete;
    GifCompositor& operator=(const GifCompositor&) = delete;

    // Loading. A missing file gives status 7 and keeps the previous content;
    // any other failure leaves the compositor empty (status 3, or 2 for no
    // data, 1 when cancelled; LastFailure tells why). A file larger than the
    // memory budget is refused unread. On success frame 1 is drawn and the
    // status is 0.
    bool LoadFromFile(const platform::FileSystem& fs, const platform::VPath& file);
    // The whole content of the stream, from its beginning.
    bool LoadFromStream(QIODevice& stream);
    bool LoadFromStream(QByteArrayView bytes);

    bool FirstImageOnly() const { return firstImageOnly_; }
    void setFirstImageOnly(bool on) { firstImageOnly_ = on; }
    std::size_t MemoryBudgetBytes() const { return budget_; }
    void setMemoryBudgetBytes(std::size_t bytes) { budget_ = bytes; }

    int Status() const { return status_; }
    void setStatus(int status) { status_ = status; }
    GifFailure LastFailure() const { return failure_; }
    QString LastFailureText() const { return failureText(failure_); }

    // True until a load succeeds.
    bool IsEmpty() const { return empty_; }
    // Loaded with at least one frame.
    bool HasImage() const { return !empty_ && FrameCount() > 0; }
    int FrameCount() const { return int(gif_.Frames.size()); }
    bool IsAnimated() const { return FrameCount() > 1; }
    int LoopCount() const { return gif_.LoopCount; }
    TGIFVersion Version() const { return gif_.Version; }
    int LogicalWidth() const { return gif_.LogicalWidth; }
    int LogicalHeight() const { return gif_.LogicalHeight; }
    int ColourDepth() const { return gif_.ColourDepth; }
    bool AnyTransparent() const { return gif_.AnyTransparent; }
    bool AnyInterlaced() const { return gif_.AnyInterlaced; }
    const TGIFData& Gif() const { return gif_; }
    // Frame n (1-based), or nullptr outside 1..FrameCount.
    const TGIFFrame* Frame(int n) const;
    // Frame 1 exists and is transparent.
    bool FirstFrameTransparent() const { return FrameCount() > 0 && gif_.Frames[0].Transparent; }

    // Fills info (cleared first) for frame n; outside 1..FrameCount: status 5,
    // info left cleared, false.
    bool GetFrameInfo(int n, TFrameInfo& info);
    // Frame 1's bitmap, copied on the first call and kept until the next
    // load; nullptr when nothing is loaded.
    const QImage* GetBitmap();

    // The frame shown. Setting it to another frame disposes the frame shown
    // and draws the new one, between OnChanging and OnChange; outside
    // 1..FrameCount it sets status 5 and changes nothing.
    int CurrentFrame() const { return currentFrame_; }
    bool SetCurrentFrame(int n);
    // Moves the frame number alone, drawing nothing (the animation's step).
    void setCurrentFrameNumber(int n) { currentFrame_ = n; }

    // Composition of frame n into the composed bitmaps, and its disposal;
    // numbers outside 1..FrameCount do nothing.
    void DrawFrame(int n);
    void DisposeFrame(int n);

    const QImage& ComposedImage() const { return composed_; }
    const MaskBitmap* ComposedMask() const { return composedMask_ ? &*composedMask_ : nullptr; }
    // The composed image with the composed mask as alpha (QImage::Format_ARGB32,
    // alpha 0 where transparent, 255 elsewhere; transparent pixels are 0).
    QImage ComposedFrame() const;
    // Changes whenever the composed bitmaps change.
    std::uint64_t CompositionSerial() const { return serial_; }

    // Clear: no frames, no data, frame 1, loop count 1. ClearAll: also the
    // composed bitmaps.
    void Clear();
    void ClearAll();

    // The stored GIF file ("Data"): a 32-bit little-endian byte count then
    // the bytes. WriteData writes it; ReadData appends the counted bytes to
    // the stored data (nothing for a count of 0 or less) and raises
    // platform::FileError, reading no further, for a count above the memory
    // budget, and when the stream holds fewer bytes; Loaded loads from the
    // stored data when there are any.
    const QByteArray& Data() const { return data_; }
    bool HasData() const { return !data_.isEmpty(); }
    void WriteData(QIODevice& out) const;
    void ReadData(QIODevice& in);
    bool Loaded();

    // An empty source (or none) clears this one; else this one loads a copy
    // of the source's stored data. True when this one holds a loaded GIF
    // afterwards (a load failure leaves it cleared).
    bool Assign(const GifCompositor* source);

    // Events. OnFrameShown runs after a frame was drawn by SetCurrentFrame,
    // before OnChange; OnClear at the start of every clear.
    std::function<void()> OnChanging;
    std::function<void()> OnChange;
    std::function<void()> OnFrameShown;
    std::function<void()> OnClear;
    GifProgressFn OnProgress;

private:
    bool Decode(const QByteArray& bytes);
    bool loadBytes(QByteArray bytes);
    // The bytes of a file, a stream or stored data alone would pass the
    // memory budget.
    bool tooLarge(qint64 bytes) const;
    // A load that fails before decoding: cleared, status 3, the failure kept.
    bool refuse(GifFailure why);

    struct SavedArea {
        QImage background;
        MaskBitmap mask;
    };

    TGIFData gif_;
    std::vector<SavedArea> saved_;  // per frame, set for disposal 3
    QByteArray data_;
    QImage composed_;
    std::optional<MaskBitmap> composedMask_;
    std::optional<QImage> bitmapCopy_;
    int status_ = gsSuccess;
    GifFailure failure_ = GifFailure::None;
    bool empty_ = true;
    bool firstImageOnly_ = false;
    int currentFrame_ = 1;
    std::size_t budget_ = kDefaultMemoryBudgetBytes;
    std::uint64_t serial_ = 0;
};

}  // namespace gif
