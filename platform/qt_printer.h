#pragma once

#include "platform/printing.h"

class QPrinter;

namespace platform {

class FileSystem;

// The desktop's printers through QPrinter, and PDF files (QPrinter's own PDF
// output) when the set-up names one.
class SystemPrinters : public Printers {
public:
    explicit SystemPrinters(const FileSystem& fs) : fs_(fs) {}

    std::unique_ptr<PrinterSession> startJob(const PrintSetup& setup,
                                             const QString& jobName) override;

private:
    const FileSystem& fs_;
};

// Puts a set-up into a printer: the printer or the PDF file first (choosing
// a printer resets the output), then the resolution and the page layout.
// Raises PrintError for a PDF path on no drive or in a missing folder.
void applyPrintSetup(QPrinter& printer, const PrintSetup& setup, const FileSystem& fs);
// What a printer holds after a dialog, over the fields it does not know
// (the resolution) taken from base.
PrintSetup printSetupOf(const QPrinter& printer, const FileSystem& fs, const PrintSetup& base);

}  // namespace platform
