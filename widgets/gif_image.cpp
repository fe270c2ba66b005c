#include "widgets/gif_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace gif {

TGIFImage::TGIFImage(QWidget* parent, platform::Clock* clock)
    : QWidget(parent), clock_(clock ? clock : &systemClock()) {
    resize(105, 105);
    color_ = palette().color(QPalette::Window);
    compositor_.OnChanging = [this] { emit OnChanging(); };
    compositor_.OnChange = [this] { emit OnChange(); };
    compositor_.OnFrameShown = [this] { Repaint(); };
    compositor_.OnClear = [this] {
        releaseTimer();
        passes_ = 1;
        skipFirstTick_ = true;
    };
}

TGIFImage::~TGIFImage() {
    compositor_.OnChanging = nullptr;
    compositor_.OnChange = nullptr;
    compositor_.OnFrameShown = nullptr;
    compositor_.OnClear = nullptr;
    releaseTimer();
}

bool TGIFImage::LoadFromFile(const platform::FileSystem& fs, const platform::VPath& file) {
    const bool ok = compositor_.LoadFromFile(fs, file);
    if (compositor_.Status() != gsFileNotFound) {
        afterLoad(ok);
    }
    return ok;
}

bool TGIFImage::LoadFromStream(QIODevice& stream) {
    const bool ok = compositor_.LoadFromStream(stream);
    afterLoad(ok);
    return ok;
}

bool TGIFImage::LoadFromStream(QByteArrayView bytes) {
    const bool ok = compositor_.LoadFromStream(bytes);
    afterLoad(ok);
    return ok;
}

void TGIFImage::Loaded() {
    if (compositor_.HasData()) {
        afterLoad(compositor_.Loaded());
    }
}

void TGIFImage::afterLoad(bool ok) {
    if (ok && autoSize_) {
        setGeometry(x(), y(), compositor_.LogicalWidth(), compositor_.LogicalHeight());
    }
    update();
}

void TGIFImage::Assign(const TGIFImage* source) {
    if (source == this) {
        return;
    }
    afterLoad(compositor_.Assign(source ? &source->compositor_ : nullptr));
}

void TGIFImage::AssignTo(QImage& destination) {
    const QImage* b = GetBitmap();
    destination = b ? *b : QImage();
}

void TGIFImage::setOnProgress(TProgressEvent handler) {
    onProgress_ = std::move(handler);
    if (onProgress_) {
        compositor_.OnProgress = [this](qint64 done, qint64 total, int percent, bool& keep) {
            onProgress_(this, done, total, percent, keep);
        };
    } else {
        compositor_.OnProgress = nullptr;
    }
}

// Intervals -----------------------------------------------------------------

int TGIFImage::delayFor(int frame) const {
    const TGIFFrame* f = compositor_.Frame(frame);
    // A delay below 50 ms counts as 50 ms.
    return std::max(f ? f->Delay : 0, 50);
}

int TGIFImage::startInterval(int frame) const {
    if (!compositor_.Frame(frame)) {
        return 1;
    }
    return std::max(delayFor(frame) * 100 / speed_, 1);
}

void TGIFImage::runTimer(int intervalMs) {
    if (!timer_) {
        timer_ = std::make_unique<TTimerEx>(nullptr, clock_);
        timer_->setThreaded(threaded_);
        timer_->setThreadPriority(priority_);
        timer_->setInterval(quint32(intervalMs));
        timer_->setOnTimer([this](TTimerEx*) { tick(); });
        return;
    }
    timer_->setInterval(quint32(intervalMs));
}

void TGIFImage::releaseTimer() {
    if (!timer_) {
        return;
    }
    if (inTick_) {
        // The timer is running this tick: let it go once the tick is over.
        TTimerEx* t = timer_.release();
        t->setEnabled(false);
        t->deleteLater();
        return;
    }
    timer_.reset();
}

// The animation ----------------------------------------------------------------

void TGIFImage::tick() {
    GifCompositor& c = compositor_;
    const int count = c.FrameCount();
    if (c.IsEmpty() || !timer_ || !animate_ || count == 0) {
        return;
    }
    QPointer<TGIFImage> self(this);
    inTick_ = true;
    const qint64 started = clock_->monotonicMs();
    int frame = c.CurrentFrame();
    if (frame < 1 || frame > count) {
        frame = 1;
        c.setCurrentFrameNumber(1);
    }
    emit OnChanging();
    if (!self) {
        return;
    }
    if (skipFirstTick_) {
        // Frame 1 is already drawn after a load.
        skipFirstTick_ = false;
    } else {
        c.DisposeFrame(frame == 1 ? count : frame - 1);
        c.DrawFrame(frame);
        Repaint();
    }
    if (timer_) {
        const qint64 spent = clock_->monotonicMs() - started;
        const qint64 next = qint64(delayFor(frame)) * 100 / speed_ - spent;
        timer_->setInterval(quint32(std::max<qint64>(next, 1)));
    }
    ++frame;
    c.setCurrentFrameNumber(frame);
    const bool wrapped = frame > count;
    if (!loop_ && c.LoopCount() > 0 && wrapped) {
        ++passes_;
        if (c.LoopCount() < passes_) {
            releaseTimer();  // the last frame stays shown
        }
    } else if (wrapped) {
        c.setCurrentFrameNumber(1);
    }
    emit OnChange();
    if (self && wrapped) {
        emit OnWrapAnimation();
    }
    if (self) {
        inTick_ = false;
    }
}

// Properties ---------------------------------------------------------------------

void TGIFImage::setAnimate(bool animate) {
    if (animate == animate_) {
        return;
    }
    animate_ = animate;
    passes_ = 1;
    GifCompositor& c = compositor_;
    if (animate_ && c.FrameCount() > 1 && !c.IsEmpty()) {
        runTimer(startInterval(c.CurrentFrame()));
    } else {
        releaseTimer();
    }
    if (!animate_ && c.CurrentFrame() >= 2) {
        c.DisposeFrame(c.CurrentFrame() - 1);
        c.setCurrentFrameNumber(1);
        c.DrawFrame(1);
        update();
    }
}

void TGIFImage::setLoop(bool loop) {
    if (loop == loop_) {
        return;
    }
    loop_ = loop;
    GifCompositor& c = compositor_;
    if (loop_ && c.LoopCount() > 0 && passes_ > c.LoopCount()) {
        c.setCurrentFrameNumber(1);
        passes_ = 1;
        if (animate_ && c.IsAnimated()) {
            runTimer(startInterval(1));
        } else {
            releaseTimer();
        }
    }
}

void TGIFImage::setSpeed(int percent) {
    percent = std::max(percent, 1);
    if (percent == speed_) {
        return;
    }
    speed_ = percent;
    if (timer_) {
        // The next tick recomputes the interval.
        timer_->setInterval(1);
    }
}

void TGIFImage::setCurrentFrame(int frame) {
    compositor_.SetCurrentFrame(frame);
}

void TGIFImage::setAutoSize(bool autoSize) {
    if (autoSize == autoSize_) {
        return;
    }
    autoSize_ = autoSize;
    if (autoSize_ && !compositor_.IsEmpty()) {
        setGeometry(x(), y(), compositor_.LogicalWidth(), compositor_.LogicalHeight());
        update();
    }
}

#define GIF_LAYOUT_SETTER(Name, field)   \
    void TGIFImage::set##Name(bool on) { \
        if (on == field) {               \
            return;                      \
        }                                \
        field = on;                      \
        update();                        \
    }
GIF_LAYOUT_SETTER(Center, layout_.Center)
GIF_LAYOUT_SETTER(Opaque, opaque_)
GIF_LAYOUT_SETTER(Stretch, layout_.Stretch)
GIF_LAYOUT_SETTER(StretchRatio, layout_.StretchRatio)
GIF_LAYOUT_SETTER(StretchBigOnly, layout_.StretchBigOnly)
GIF_LAYOUT_SETTER(Tile, layout_.Tile)
#undef GIF_LAYOUT_SETTER

void TGIFImage::setThreaded(bool on) {
    threaded_ = on;
    if (timer_) {
        timer_->setThreaded(on);
    }
}

void TGIFImage::setThreadPriority(TThreadPriority priority) {
    priority_ = priority;
    if (timer_) {
        timer_->setThreadPriority(priority);
    }
}

void TGIFImage::setColor(const QColor& colour) {
    if (colour == color_) {
        return;
    }
    color_ = colour;
    update();
}

// Painting -------------------------------------------------------------------

QRect TGIFImage::PaintRect() const {
    return gif::PaintRect(layout_, size(),
                          QSize(compositor_.LogicalWidth(), compositor_.LogicalHeight()));
}

bool TGIFImage::IsStretched() const {
    return gif::IsStretched(layout_, size(),
                            QSize(compositor_.LogicalWidth(), compositor_.LogicalHeight()));
}

bool TGIFImage::IsOpaqueDrawing() const {
    return isVisible() && compositor_.HasImage() && !compositor_.FirstFrameTransparent() &&
           PaintRect().contains(rect());
}

void TGIFImage::Repaint() {
    if (repainting_ || !isVisible()) {
        return;
    }
    const QRect r = PaintRect();
    if (r.isEmpty()) {
        return;
    }
    repainting_ = true;
    repaint(r);
    repainting_ = false;
}

QImage TGIFImage::sourceImage() {
    if (sourceSerial_ != compositor_.CompositionSerial()) {
        sourceSerial_ = compositor_.CompositionSerial();
        if (compositor_.FirstFrameTransparent()) {
            // Alpha is 0 or 255 and transparent pixels are 0, so the bits
            // are already premultiplied.
            source_ = compositor_.ComposedFrame();
            source_.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        } else {
            source_ = compositor_.ComposedImage();
        }
    }
    return source_;
}

void TGIFImage::drawImage(QPainter& p) {
    const bool opaque = IsOpaqueDrawing();
    if (opaque_ && !opaque) {
        p.fillRect(rect(), color_);
    }
    if (!compositor_.HasImage()) {
        return;
    }
    const QImage src = sourceImage();
    if (src.isNull()) {
        return;
    }
    const QSize logical(compositor_.LogicalWidth(), compositor_.LogicalHeight());
    const QRect r = PaintRect();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (IsStretched()) {
        if (r.isEmpty()) {
            return;
        }
        if (scaledSerial_ != sourceSerial_ || scaled_.size() != r.size()) {
            scaled_ = StretchNearest(src, r.size());
            scaledSerial_ = sourceSerial_;
        }
        p.drawImage(r.topLeft(), scaled_);
    } else if (layout_.Tile) {
        for (const QPoint& at : TileOrigins(size(), logical)) {
            p.drawImage(at, src);
        }
    } else {
        p.drawImage(r.topLeft(), src);
    }
}

void TGIFImage::paintEvent(QPaintEvent*) {
    setAttribute(Qt::WA_OpaquePaintEvent, IsOpaqueDrawing());
    {
        QPainter p(this);
        drawImage(p);
    }
    // Painting switches the frame timer: it runs while there is something
    // left to play.
    GifCompositor& c = compositor_;
    const int loops = c.LoopCount();
    if (c.IsAnimated() && animate_ && !c.IsEmpty() && (loop_ || loops == 0 || loops >= passes_)) {
        runTimer(c.CurrentFrame() > c.FrameCount() ? 1 : startInterval(c.CurrentFrame()));
    } else {
        releaseTimer();
    }
}

}  // namespace gif
