#pragma once

#include "platform/errors.h"
#include "platform/vpath.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QPainter;

namespace platform {

// What the print and page set-up dialogs choose, and what a print job is
// started with.
struct PrintSetup {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Kept blank around the printable area; the page's painter starts at the
    // area's top-left corner.
    QMarginsF marginsMm{10, 10, 10, 10};
    // How many copies the print dialog asked for. A job prints one copy: the
    // caller starts one job per copy (and none for 0).
    int copies = 1;
    // The printer to use; empty: the system's default printer.
    QString printerName;
    // When set, the job is written as a PDF file at this path instead of
    // going to a printer.
    std::optional<VPath> pdfFile;
    // Layout is in device pixels at this resolution (the page's width and
    // height, the fonts' pixel sizes).
    int resolutionDpi = 300;

    QPageLayout pageLayout() const;
    // The printable area (the page less its margins) in device pixels.
    QSize printableSizePixels() const;
};

// A printer that cannot be reached, a PDF file that cannot be written, or a
// job that failed while it was printed.
class PrintError : public Error {
public:
    using Error::Error;
};

// One print job, begun on its first page. Drawing goes through painter();
// newPage() ends the page and begins the next one with a fresh painter
// state (default pen, brush and font). finish() ends the job and sends it;
// cancel() abandons it, and a job destroyed before finish() is abandoned
// too, so an exception in the middle of a printout prints nothing more (a
// PDF file is then removed). After finish() or cancel() only pageCount(),
// isCancelled() and the sizes may be asked.
class PrinterSession {
public:
    virtual ~PrinterSession() = default;

    virtual QPainter& painter() = 0;
    virtual void newPage() = 0;
    virtual void finish() = 0;
    virtual void cancel() = 0;

    // The pages begun so far, the current one included.
    virtual int pageCount() const = 0;
    virtual bool isCancelled() const = 0;
    // The printable area of a page in device pixels: the painter's
    // coordinates run from (0, 0) to this size.
    virtual QSize pageSizePixels() const = 0;
    virtual int resolutionDpi() const = 0;
};

// Starts print jobs: the real printers and PDF files, or a recording fake in
// tests.
class Printers {
public:
    virtual ~Printers() = default;
    // Raises PrintError when the printer or the file cannot be opened.
    virtual std::unique_ptr<PrinterSession> startJob(const PrintSetup& setup,
                                                     const QString& jobName) = 0;
};

}  // namespace platform
