#pragma once

#include "platform/printing.h"
#include "platform/transcript.h"
#include "platform/vpath.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

class QDialog;
class QFileDialog;
class QFontMetrics;

namespace platform {

class FileSystem;

// The one door through which every program shows a modal window: its own
// dialogs and message boxes, the plain and error boxes, and the file, colour
// and font dialogs. The real prompter runs them; tests script the answers, and
// a dialog that a test did not expect fails the test instead of hanging it.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows the dialog modally and returns its result code. The dialog is the
    // caller's: it is created before and released after.
    virtual int runModal(QDialog& dialog) = 0;

    // The platform's plain message box (caption: the application title, one
    // OK button).
    virtual void plainMessage(const QString& text) = 0;
    // The standard error box that ends a command after an unhandled failure.
    virtual void errorBox(const QString& text) = 0;
    // A warning box with one OK button. A prompter without one of its own
    // shows the plain box.
    virtual void warningBox(const QString& text) { plainMessage(text); }
    virtual void beep() = 0;

    struct FileDialog {
        QString caption;
        // Filter pairs in the stored form "Project (*.OVJ)|*.OVJ|All|*.*".
        QString filter;
        VPath initialFolder;
        QString fileName;
        QString defaultExtension;  // without the dot
    };
    // The chosen file's virtual path, or nothing when the dialog was refused.
    virtual std::optional<VPath> chooseOpenFile(const FileDialog& options) = 0;
    virtual std::optional<VPath> chooseSaveFile(const FileDialog& options) = 0;
    // Several files at once, in the order the dialog gives them; an empty
    // list when the dialog was refused. A prompter without a dialog of its
    // own for this asks for one file.
    virtual QList<VPath> chooseOpenFiles(const FileDialog& options) {
        QList<VPath> files;
        if (auto one = chooseOpenFile(options)) {
            files.append(*one);
        }
        return files;
    }
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    // The print dialog (printer or PDF file, copies) and the page set-up
    // dialog (page size, orientation, margins), opened on initial: the
    // set-up as accepted, or nothing when the dialog was refused.
    virtual std::optional<PrintSetup> choosePrinter(const PrintSetup& initial) = 0;
    virtual std::optional<PrintSetup> choosePageSetup(const PrintSetup& initial) = 0;
};

// The desktop's dialogs. File dialogs are Qt's own (not the native ones), so
// they behave alike everywhere and accept virtual folders through the drive
// table.
class RealPrompter : public Prompter {
public:
    explicit RealPrompter(const FileSystem& fs) : fs_(fs) {}

    int runModal(QDialog& dialog) override;
    void plainMessage(const QString& text) override;
    void errorBox(const QString& text) override;
    void warningBox(const QString& text) override;
    void beep() override;
    std::optional<VPath> chooseOpenFile(const FileDialog& options) override;
    std::optional<VPath> chooseSaveFile(const FileDialog& options) override;
    QList<VPath> chooseOpenFiles(const FileDialog& options) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<PrintSetup> choosePrinter(const PrintSetup& initial) override;
    std::optional<PrintSetup> choosePageSetup(const PrintSetup& initial) override;

private:
    const FileSystem& fs_;
};

// The prompter of a real program under test (ORVALIS_TRANSCRIPT,
// ORVALIS_ANSWERS): no window waits for anyone. Each is answered at once,
// from the answer list while it lasts, else with its default: a dialog's
// default button (the push button that is default, else a button box's
// accepting button; a dialog with neither is rejected), OK for the plain and
// error boxes and the colour and font dialogs (what was given), and a
// refusal for the file dialogs. A dialog is shown while it is answered, so
// its own start-up runs, and hidden afterwards. Each window is written to
// the transcript, when there is one, with the answer it got. An answer that
// names one of a dialog's radio buttons checks it, and the default button
// answers.
class TranscriptPrompter : public Prompter {
public:
    // transcript may be null; it must outlive this object.
    TranscriptPrompter(const Transcript* transcript, AnswerList answers)
        : transcript_(transcript), answers_(std::move(answers)) {}

    int runModal(QDialog& dialog) override;
    void plainMessage(const QString& text) override;
    void errorBox(const QString& text) override;
    void warningBox(const QString& text) override;
    void beep() override {}
    std::optional<VPath> chooseOpenFile(const FileDialog& options) override;
    std::optional<VPath> chooseSaveFile(const FileDialog& options) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    // The print and page set-up dialogs keep the set-up they are given;
    // "Cancel" refuses it.
    std::optional<PrintSetup> choosePrinter(const PrintSetup& initial) override;
    std::optional<PrintSetup> choosePageSetup(const PrintSetup& initial) override;

private:
    void record(const QStringList& fields) const;
    void simpleBox(const QString& name, const QString& text);
    std::optional<VPath> fileDialog(const QString& kind, const FileDialog& options);
    std::optional<PrintSetup> printDialog(const QString& kind, const PrintSetup& initial);

    const Transcript* transcript_;
    AnswerList answers_;
};

// "Project (*.OVJ)|*.OVJ|All|*.*" in Qt's filter form, one filter a pair:
// {"Project (*.OVJ)", "All (*.*)"}. A label that already ends with its masks
// in parentheses (the same masks, whatever their case or order) stands as it
// is; any other label gets its masks appended: "Pictures|*.jpg;*.bmp" gives
// "Pictures (*.jpg *.bmp)". The dialog matches masks without regard to case.
QStringList toQtNameFilters(const QString& pairs);

// The size the file dialogs open at: room for about 110 average characters
// of their font across and 32 lines down, at least 900 x 560, and never
// more than the screen's available area (an empty area bounds nothing).
QSize fileDialogSize(const QFontMetrics& metrics, const QSize& available);

// Qt's file dialog as RealPrompter shows it: Qt's own widgets, the options'
// caption, filters, folder and file, opening at fileDialogSize() with the
// columns of its detail view showing sizes, types and dates whole.
void setUpFileDialog(QFileDialog& dialog, const FileSystem& fs, const Prompter::FileDialog& options,
                     bool forSaving);

}  // namespace platform
