#pragma once

#include "gif/gif_compositor.h"
#include "gif/gif_layout.h"
#include "gif/timer_ex.h"
#include "platform/clock.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

namespace gif {

// The animated GIF control: shows a loaded GIF composed by a GifCompositor,
// plays its frames from a frame timer at the file's delays scaled by Speed,
// and paints them opaque or transparent, at natural size, centred, tiled or
// stretched. Frame timing runs on the Clock it is given.
class TGIFImage : public QWidget {
    Q_OBJECT
public:
    using TProgressEvent =
        std::function<void(QObject* sender, qint64 BytesProcessed, qint64 BytesToProcess,
                           int PercentageProcessed, bool& KeepOnProcessing)>;

    // clock: the time base of the frame timer; nullptr = the system clock.
    explicit TGIFImage(QWidget* parent = nullptr, platform::Clock* clock = nullptr);
    ~TGIFImage() override;

    // Loading (see GifCompositor): true on success, with frame 1 shown.
    bool LoadFromFile(const platform::FileSystem& fs, const platform::VPath& file);
    bool LoadFromStream(QIODevice& stream);
    bool LoadFromStream(QByteArrayView bytes);

    bool GetFrameInfo(int frame, TFrameInfo& info) { return compositor_.GetFrameInfo(frame, info); }
    const QImage* GetBitmap() { return compositor_.GetBitmap(); }
    // An empty source (or none) clears this control; else it loads a copy of
    // the source's stored GIF data.
    void Assign(const TGIFImage* source);
    // The destination bitmap receives GetBitmap (a null image when empty).
    void AssignTo(QImage& destination);

    // The stored property "Data": a 32-bit byte count and the GIF file's
    // bytes. WriteData writes it, when HasData; ReadData appends it to the
    // stored data; Loaded then loads from the stored data.
    bool HasData() const { return compositor_.HasData(); }
    void WriteData(QIODevice& out) const { compositor_.WriteData(out); }
    void ReadData(QIODevice& in) { compositor_.ReadData(in); }
    void Loaded();

    int FrameCount() const { return compositor_.FrameCount(); }
    bool IsAnimated() const { return compositor_.IsAnimated(); }
    int Status() const { return compositor_.Status(); }
    TGIFVersion Version() const { return compositor_.Version(); }
    const GifCompositor& Compositor() const { return compositor_; }

    bool Animate() const { return animate_; }
    void setAnimate(bool animate);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool Center() const { return layout_.Center; }
    void setCenter(bool on);
    // The frame shown (while animating, the next frame to show).
    int CurrentFrame() const { return compositor_.CurrentFrame(); }
    void setCurrentFrame(int frame);
    bool DoubleBuffered() const { return doubleBuffered_; }
    void setDoubleBuffered(bool on) { doubleBuffered_ = on; }
    bool FirstImageOnly() const { return compositor_.FirstImageOnly(); }
    void setFirstImageOnly(bool on) { compositor_.setFirstImageOnly(on); }
    bool Loop() const { return loop_; }
    void setLoop(bool loop);
    bool Opaque() const { return opaque_; }
    void setOpaque(bool on);
    int Speed() const { return speed_; }
    void setSpeed(int percent);
    bool Stretch() const { return layout_.Stretch; }
    void setStretch(bool on);
    bool StretchRatio() const { return layout_.StretchRatio; }
    void setStretchRatio(bool on);
    bool StretchBigOnly() const { return layout_.StretchBigOnly; }
    void setStretchBigOnly(bool on);
    bool Tile() const { return layout_.Tile; }
    void setTile(bool on);
    bool Threaded() const { return threaded_; }
    void setThreaded(bool on);
    TThreadPriority ThreadPriority() const { return priority_; }
    void setThreadPriority(TThreadPriority priority);
    QColor Color() const { return color_; }
    void setColor(const QColor& colour);

    const TProgressEvent& OnProgress() const { return onProgress_; }
    void setOnProgress(TProgressEvent handler);

    // Painting geometry and flags, as the next paint computes them.
    QRect PaintRect() const;
    bool IsStretched() const;
    // The image covers the whole client area opaquely.
    bool IsOpaqueDrawing() const;
    // The frame timer, which exists only while animating; nullptr else.
    const TTimerEx* FrameTimer() const { return timer_.get(); }
    int Passes() const { return passes_; }

    // Shows the current composition at once, without a full invalidation.
    void Repaint();

signals:
    void OnChanging();
    void OnChange();
    void OnWrapAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void runTimer(int intervalMs);
    void releaseTimer();
    int startInterval(int frame) const;
    int delayFor(int frame) const;
    void afterLoad(bool ok);
    void drawImage(QPainter& p);
    QImage sourceImage();

    GifCompositor compositor_;
    platform::Clock* clock_;
    GifLayoutOptions layout_;
    bool animate_ = false;
    bool autoSize_ = false;
    bool doubleBuffered_ = true;
    bool loop_ = false;
    bool opaque_ = false;
    int speed_ = 100;
    bool threaded_ = false;
    TThreadPriority priority_ = TThreadPriority::tpNormal;
    QColor color_;
    TProgressEvent onProgress_;

    std::unique_ptr<TTimerEx> timer_;
    int passes_ = 1;
    bool skipFirstTick_ = true;
    bool inTick_ = false;
    bool repainting_ = false;

    // Painting caches, keyed by the composition's serial.
    QImage source_;
    std::uint64_t sourceSerial_ = ~std::uint64_t(0);
    QImage scaled_;
    std::uint64_t scaledSerial_ = ~std::uint64_t(0);
};

}  // namespace gif
