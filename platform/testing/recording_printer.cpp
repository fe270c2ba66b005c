#include "platform/testing/recording_printer.h"

#include <QFontMetricsF>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <climits>

namespace platform::testing {

namespace {

// A paint engine that keeps every call as an operation of its page and
// draws it, with the same state, into the page's picture. It takes every
// feature, so the painter hands it texts, lines and pictures as such
// instead of breaking them into paths.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    void setPage(RecordedPage* page) { page_ = page; }

    bool begin(QPaintDevice*) override { return page_ && out_.begin(&page_->image); }
    bool end() override { return out_.end(); }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags f = s.state();
        if (f & DirtyTransform) {
            transform_ = s.transform();
            out_.setTransform(transform_);
        }
        if (f & DirtyPen) {
            out_.setPen(s.pen());
        }
        if (f & DirtyBrush) {
            out_.setBrush(s.brush());
        }
        if (f & DirtyBrushOrigin) {
            out_.setBrushOrigin(s.brushOrigin());
        }
        if (f & DirtyFont) {
            out_.setFont(s.font());
        }
        if (f & DirtyBackground) {
            out_.setBackground(s.backgroundBrush());
        }
        if (f & DirtyBackgroundMode) {
            out_.setBackgroundMode(s.backgroundMode());
        }
        if (f & DirtyHints) {
            out_.setRenderHints(s.renderHints());
        }
        if (f & DirtyCompositionMode) {
            out_.setCompositionMode(s.compositionMode());
        }
        if (f & DirtyOpacity) {
            out_.setOpacity(s.opacity());
        }
        if (f & DirtyClipRegion) {
            out_.setClipRegion(s.clipRegion(), s.clipOperation());
        }
        if (f & DirtyClipPath) {
            out_.setClipPath(s.clipPath(), s.clipOperation());
        }
        if (f & DirtyClipEnabled) {
            out_.setClipping(s.isClipEnabled());
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        PrintedOp op;
        op.kind = PrintedOp::Kind::Text;
        op.text = item.text();
        op.font = item.font();
        op.position = transform_.map(p);
        op.colour = out_.pen().color();
        record(std::move(op));
        out_.save();
        out_.setFont(item.font());
        out_.drawText(p, item.text());
        out_.restore();
    }

    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            PrintedOp op;
            op.kind = PrintedOp::Kind::Line;
            op.line = transform_.map(lines[i]);
            op.colour = out_.pen().color();
            record(std::move(op));
        }
        out_.drawLines(lines, count);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        recordPicture(r, pixmap.toImage().copy(source.toAlignedRect()));
        out_.drawPixmap(r, pixmap, source);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        recordPicture(r, image.copy(source.toAlignedRect()));
        out_.drawImage(r, image, source, flags);
    }

    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override {
        recordPicture(r, pixmap.toImage());
        out_.drawTiledPixmap(r, pixmap, offset);
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            recordShape(rects[i]);
        }
        out_.drawRects(rects, count);
    }

    void drawEllipse(const QRectF& r) override {
        recordShape(r);
        out_.drawEllipse(r);
    }

    void drawPath(const QPainterPath& path) override {
        recordShape(path.boundingRect());
        out_.drawPath(path);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        recordShape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
        if (mode == PolylineMode) {
            out_.drawPolyline(points, count);
        } else {
            out_.drawPolygon(points, count,
                             mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        }
    }

    void drawPoints(const QPointF* points, int count) override {
        recordShape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
        out_.drawPoints(points, count);
    }

private:
    void record(PrintedOp op) { page_->ops.push_back(std::move(op)); }

    void recordPicture(const QRectF& r, QImage picture) {
        PrintedOp op;
        op.kind = PrintedOp::Kind::Picture;
        op.rect = transform_.mapRect(r);
        op.picture = std::move(picture);
        record(std::move(op));
    }

    void recordShape(const QRectF& bounds) {
        PrintedOp op;
        op.kind = PrintedOp::Kind::Shape;
        op.rect = transform_.mapRect(bounds);
        op.colour = out_.pen().color();
        record(std::move(op));
    }

    RecordedPage* page_ = nullptr;
    QPainter out_;
    QTransform transform_;
};

// A page of the given size and resolution that paints through the engine.
class PageDevice : public QPaintDevice {
public:
    PageDevice(RecordingEngine& engine, QSize size, int dpi)
        : engine_(engine), size_(size), dpi_(dpi) {}

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / dpi_);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / dpi_);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    RecordingEngine& engine_;
    QSize size_;
    int dpi_;
};

class RecordingSession : public PrinterSession {
public:
    RecordingSession(RecordedJob& job, int dpi)
        : job_(job),
          dpi_(dpi),
          size_([&] {
              PrintSetup s = job.setup;
              s.resolutionDpi = dpi;
              return s.printableSizePixels();
          }()),
          device_(engine_, size_, dpi) {
        beginPage();
    }

    ~RecordingSession() override {
        if (!job_.finished && !job_.cancelled) {
            cancel();
        }
    }

    QPainter& painter() override { return painter_; }

    void newPage() override {
        if (job_.finished || job_.cancelled) {
            return;
        }
        painter_.end();
        beginPage();
    }

    void finish() override {
        if (job_.finished || job_.cancelled) {
            return;
        }
        painter_.end();
        job_.finished = true;
    }

    void cancel() override {
        if (job_.finished || job_.cancelled) {
            return;
        }
        if (painter_.isActive()) {
            painter_.end();
        }
        job_.cancelled = true;
    }

    int pageCount() const override { return int(job_.pages.size()); }
    bool isCancelled() const override { return job_.cancelled; }
    QSize pageSizePixels() const override { return size_; }
    int resolutionDpi() const override { return dpi_; }

private:
    void beginPage() {
        RecordedPage page;
        page.image = QImage(size_, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(dpi_ / 0.0254);
        page.image.setDotsPerMeterX(dotsPerMeter);
        page.image.setDotsPerMeterY(dotsPerMeter);
        page.image.fill(Qt::white);
        job_.pages.push_back(std::move(page));
        engine_.setPage(&job_.pages.back());
        if (!painter_.begin(&device_)) {
            throw PrintError(QStringLiteral("Cannot begin page %1.").arg(job_.pages.size()));
        }
    }

    RecordedJob& job_;
    int dpi_;
    QSize size_;
    RecordingEngine engine_;
    PageDevice device_;
    QPainter painter_;
};

}  // namespace

std::vector<PrintedOp> RecordedPage::opsOf(PrintedOp::Kind kind) const {
    std::vector<PrintedOp> found;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(found),
                 [kind](const PrintedOp& op) { return op.kind == kind; });
    return found;
}

QStringList RecordedPage::texts() const {
    QStringList found;
    for (const PrintedOp& op : ops) {
        if (op.kind == PrintedOp::Kind::Text) {
            found << op.text;
        }
    }
    return found;
}

const PrintedOp* RecordedPage::findText(const QString& text) const {
    auto it = std::find_if(ops.begin(), ops.end(), [&](const PrintedOp& op) {
        return op.kind == PrintedOp::Kind::Text && op.text == text;
    });
    return it == ops.end() ? nullptr : &*it;
}

QStringList OperationLines(const RecordedJob& job, int resolutionDpi) {
    QStringList lines{QStringLiteral("job-begin")};
    const auto n = [](double v) { return QString::number(qRound(v)); };
    for (const RecordedPage& page : job.pages) {
        lines << QStringLiteral("sheet");
        for (const PrintedOp& op : page.ops) {
            switch (op.kind) {
            case PrintedOp::Kind::Text: {
                const QFontMetricsF metrics(op.font);
                const int pixels = op.font.pixelSize() > 0
                                       ? op.font.pixelSize()
                                       : qRound(op.font.pointSizeF() * resolutionDpi / 72.0);
                const int points = qRound(pixels * 72.0 / std::max(1, resolutionDpi));
                lines << QStringLiteral("text %1 %2 %3 \"%4\"")
                             .arg(n(op.position.x()), n(op.position.y() - metrics.ascent()))
                             .arg(points)
                             .arg(op.text);
                break;
            }
            case PrintedOp::Kind::Line:
                lines << QStringLiteral("line %1 %2 %3 %4")
                             .arg(n(op.line.x1()), n(op.line.y1()), n(op.line.x2()),
                                  n(op.line.y2()));
                break;
            case PrintedOp::Kind::Picture:
            case PrintedOp::Kind::Shape:
                lines << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(op.kind == PrintedOp::Kind::Picture ? QStringLiteral("image")
                                                                      : QStringLiteral("shape"),
                                  n(op.rect.x()), n(op.rect.y()), n(op.rect.width()),
                                  n(op.rect.height()));
                break;
            }
        }
    }
    if (job.finished) {
        lines << QStringLiteral("job-end");
    }
    return lines;
}

std::unique_ptr<PrinterSession> RecordingPrinters::startJob(const PrintSetup& setup,
                                                            const QString& jobName) {
    if (failure_) {
        const QString reason = *failure_;
        failure_.reset();
        throw PrintError(reason);
    }
    jobs_.push_back(RecordedJob{jobName, setup, {}, false, false});
    return std::make_unique<RecordingSession>(jobs_.back(),
                                              std::max(1, resolutionDpi_.value_or(setup.resolutionDpi)));
}

}  // namespace platform::testing
