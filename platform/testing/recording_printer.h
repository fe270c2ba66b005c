#pragma once

#include "platform/printing.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace platform::testing {

// One drawing operation of a printed page, in the page's device pixels
// (the painter's transformation applied).
struct PrintedOp {
    enum class Kind {
        Text,     // text, font, position (the start of its baseline), colour
        Line,     // line, colour
        Picture,  // rect (where it was drawn), picture (what was drawn)
        Shape,    // rect (its bounds), colour: rectangles, ellipses, paths, points
    };
    Kind kind = Kind::Shape;
    QString text;
    QFont font;
    QPointF position;
    QLineF line;
    QRectF rect;
    QImage picture;
    QColor colour;
};

// A page as printed: its picture, white where nothing was drawn, and the
// operations that drew it, in order.
struct RecordedPage {
    QImage image;
    std::vector<PrintedOp> ops;

    std::vector<PrintedOp> opsOf(PrintedOp::Kind kind) const;
    // The texts drawn, in order.
    QStringList texts() const;
    // The first text operation drawing exactly this text.
    const PrintedOp* findText(const QString& text) const;
};

struct RecordedJob {
    QString name;
    PrintSetup setup;
    std::vector<RecordedPage> pages;
    bool finished = false;
    bool cancelled = false;
};

// A job as one line per operation: "job-begin", "sheet" at the start of
// every page, then per operation `text x y pt "…"` (x and y the top-left
// corner of the text, pt its size in points at the job's resolution),
// `line x1 y1 x2 y2`, `image x y w h` or `shape x y w h`, all rounded to
// whole device pixels, and "job-end" for a finished job.
QStringList OperationLines(const RecordedJob& job, int resolutionDpi);

// Printers that print nowhere: every job is kept with its pages, each page
// as a picture and as its drawing operations. Pages are drawn at the job's
// resolution (the set-up's, unless one is given here: tests choose a small
// one to keep the pictures small). The printers must outlive their jobs.
class RecordingPrinters : public Printers {
public:
    explicit RecordingPrinters(std::optional<int> resolutionDpi = std::nullopt)
        : resolutionDpi_(resolutionDpi) {}

    std::unique_ptr<PrinterSession> startJob(const PrintSetup& setup,
                                             const QString& jobName) override;

    // Every job started, in order.
    const std::deque<RecordedJob>& jobs() const { return jobs_; }
    // The next job fails to start with this reason, as an unreachable
    // printer does.
    void failNextJob(const QString& reason) { failure_ = reason; }

private:
    std::optional<int> resolutionDpi_;
    std::optional<QString> failure_;
    std::deque<RecordedJob> jobs_;
};

}  // namespace platform::testing
