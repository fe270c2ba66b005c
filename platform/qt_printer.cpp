#include "platform/qt_printer.h"

#include "platform/fs.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace platform {

namespace {

class QtPrinterSession : public PrinterSession {
public:
    QtPrinterSession(const PrintSetup& setup, const QString& jobName, const FileSystem& fs)
        : printer_(QPrinter::HighResolution) {
        applyPrintSetup(printer_, setup, fs);
        if (setup.pdfFile) {
            pdfFile_ = printer_.outputFileName();
        } else if (printer_.outputFormat() != QPrinter::NativeFormat || !printer_.isValid()) {
            throw PrintError(setup.printerName.isEmpty()
                                 ? QStringLiteral("There is no printer to print on.")
                                 : QStringLiteral("The printer \"%1\" cannot be found.")
                                       .arg(setup.printerName));
        }
        printer_.setCopyCount(1);
        printer_.setDocName(jobName);
        if (!painter_.begin(&printer_)) {
            throw PrintError(pdfFile_.isEmpty()
                                 ? QStringLiteral("The printer \"%1\" cannot be opened.")
                                       .arg(printer_.printerName())
                                 : QStringLiteral("Cannot write the file \"%1\".")
                                       .arg(setup.pdfFile->text()));
        }
        painter_.save();
    }

    ~QtPrinterSession() override {
        if (!finished_ && !cancelled_) {
            cancel();
        }
    }

    QPainter& painter() override { return painter_; }

    void newPage() override {
        if (finished_ || cancelled_) {
            return;
        }
        painter_.restore();
        if (!printer_.newPage()) {
            throw PrintError(QStringLiteral("Cannot begin page %1 of the printout.").arg(pages_ + 1));
        }
        painter_.save();
        ++pages_;
    }

    void finish() override {
        if (finished_ || cancelled_) {
            return;
        }
        finished_ = true;
        painter_.restore();
        if (!painter_.end() || printer_.printerState() == QPrinter::Error) {
            throw PrintError(QStringLiteral("The printout could not be completed."));
        }
    }

    void cancel() override {
        if (finished_ || cancelled_) {
            return;
        }
        cancelled_ = true;
        if (painter_.isActive()) {
            painter_.restore();
        }
        printer_.abort();
        if (painter_.isActive()) {
            painter_.end();
        }
        if (!pdfFile_.isEmpty()) {
            QFile::remove(pdfFile_);
        }
    }

    int pageCount() const override { return pages_; }
    bool isCancelled() const override { return cancelled_; }
    QSize pageSizePixels() const override {
        return printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
    }
    int resolutionDpi() const override { return printer_.resolution(); }

private:
    QPrinter printer_;
    QPainter painter_;
    QString pdfFile_;
    int pages_ = 1;
    bool finished_ = false;
    bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<PrinterSession> SystemPrinters::startJob(const PrintSetup& setup,
                                                         const QString& jobName) {
    return std::make_unique<QtPrinterSession>(setup, jobName, fs_);
}

void applyPrintSetup(QPrinter& printer, const PrintSetup& setup, const FileSystem& fs) {
    if (setup.pdfFile) {
        NativePath native;
        try {
            native = fs.resolveForCreate(*setup.pdfFile);
        } catch (const FileError& e) {
            throw PrintError(e.message());
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(native.str());
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!setup.printerName.isEmpty()) {
            printer.setPrinterName(setup.printerName);
        }
    }
    printer.setResolution(setup.resolutionDpi);
    printer.setFullPage(false);
    printer.setPageLayout(setup.pageLayout());
    printer.setCopyCount(std::max(1, setup.copies));
}

PrintSetup printSetupOf(const QPrinter& printer, const FileSystem& fs, const PrintSetup& base) {
    PrintSetup setup = base;
    const QPageLayout layout = printer.pageLayout();
    setup.pageSize = layout.pageSize();
    setup.orientation = layout.orientation();
    setup.marginsMm = layout.margins(QPageLayout::Millimeter);
    setup.copies = printer.copyCount();
    setup.printerName = printer.printerName();
    setup.pdfFile.reset();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        setup.pdfFile = fs.toVirtual(NativePath(printer.outputFileName()));
    }
    return setup;
}

}  // namespace platform
