#pragma once

#include "platform/printing.h"
#include "platform/vpath.h"

#include <QFont>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class FileSystem;
class Prompter;
}  // namespace platform

namespace player {

// Where the player's print jobs go and how they are asked for: the
// printers, the print and font dialogs on the prompter, the busy cursor
// around a printout (none under hideCursor), and, for tests, a folder that
// receives every job as its own PDF (print-NNN.pdf) instead of a printer.
struct PrintEnvironment {
    platform::Printers& printers;
    platform::Prompter& prompter;
    std::function<void(bool busy)> setBusy;
    std::optional<platform::VPath> pdfFolder;
};

// The line layout of a printed text: the pitch is the character height
// plus 10 pixels, at least one line a sheet.
struct TextSheetLayout {
    int linesPerSheet = 1;
    int lineStep = 0;
};
// fontHeight is the printer font's negative pixel height.
TextSheetLayout TextSheetLayoutOf(int pageHeight, int fontHeight);
// The printer font's pixel height: -MulDiv(points, dpi, 72).
int PrinterFontHeight(int points, int dpi);

class PlayerPrinting {
public:
    explicit PlayerPrinting(PrintEnvironment env) : env_(std::move(env)) {}

    // The print dialog, then one job per copy: the window's picture
    // enlarged three times, centred on the page. False when the dialog was
    // refused.
    bool PrintScreen(const QImage& windowPicture);
    // The print dialog and the font dialog, then one job per copy: the
    // file's lines (Windows-1252), read one by one, at x = 3 and one line
    // step apart, a new sheet only when another line follows a full one.
    // False when a dialog was refused. Raises platform errors of the file
    // and the printer.
    bool PrintTextFile(const platform::FileSystem& fs, const platform::VPath& path);

private:
    std::unique_ptr<platform::PrinterSession> startJob(platform::PrintSetup setup,
                                                       const QString& name);
    void busy(bool on) {
        if (env_.setBusy)
            env_.setBusy(on);
    }

    PrintEnvironment env_;
    int jobs_ = 0;
};

// Prints the lines of a text file into one started job, as PrintTextFile
// does for each copy.
void PrintTextLines(const platform::FileSystem& fs, const platform::VPath& path,
                    platform::PrinterSession& job, const QFont& font);

}  // namespace player
