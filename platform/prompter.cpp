#include "platform/prompter.h"

#include "platform/fs.h"
#include "platform/qt_printer.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace platform {

namespace {

// The masks of a filter as a set, for comparing without regard to case or
// separators.
QStringList maskSet(const QString& masks) {
    QStringList set;
    for (const QString& m : QString(masks).replace(u';', u' ').split(u' ', Qt::SkipEmptyParts)) {
        set << m.toLower();
    }
    set.removeDuplicates();
    set.sort();
    return set;
}

// The masks a label shows at its end in parentheses ("Project (*.OVJ)"),
// empty when it shows none.
QString shownMasks(const QString& label) {
    const QString trimmed = label.trimmed();
    if (!trimmed.endsWith(u')')) {
        return {};
    }
    const qsizetype open = trimmed.lastIndexOf(u'(');
    return open < 0 ? QString() : trimmed.mid(open + 1, trimmed.size() - open - 2);
}

}  // namespace

QStringList toQtNameFilters(const QString& pairs) {
    QStringList result;
    const QStringList parts = pairs.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& label = parts[i];
        const QStringList masks = maskSet(parts[i + 1]);
        // Qt takes the last parentheses of a filter for its masks, so a
        // label that already shows these masks is the whole filter.
        const QString shown = shownMasks(label);
        if (!shown.isEmpty() && maskSet(shown) == masks) {
            result << label.trimmed();
        } else {
            QString spelled = parts[i + 1];
            spelled.replace(u';', u' ');
            result << QStringLiteral("%1 (%2)").arg(
                label, spelled.split(u' ', Qt::SkipEmptyParts).join(u' '));
        }
    }
    return result;
}

int RealPrompter::runModal(QDialog& dialog) { return dialog.exec(); }

void RealPrompter::plainMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

void RealPrompter::errorBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

void RealPrompter::beep() { QApplication::beep(); }

QSize fileDialogSize(const QFontMetrics& metrics, const QSize& available) {
    const QSize wanted(std::max(900, metrics.averageCharWidth() * 110),
                       std::max(560, metrics.height() * 32));
    return available.isEmpty() ? wanted : wanted.boundedTo(available);
}

void setUpFileDialog(QFileDialog& dialog, const FileSystem& fs, const Prompter::FileDialog& o,
                     bool forSaving) {
    dialog.setWindowTitle(o.caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Replacing an existing project is asked by the caller, with its own
    // message.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The stored masks are written in capitals and the files on disk in any
    // case: masks match without regard to case ("*.OVJ" also lists
    // "show.ovj"), which the dialog does as long as its filter does not ask
    // for case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!o.filter.isEmpty()) {
        dialog.setNameFilters(toQtNameFilters(o.filter));
    }
    if (!o.defaultExtension.isEmpty()) {
        dialog.setDefaultSuffix(o.defaultExtension);
    }
    if (!o.initialFolder.isEmpty()) {
        if (auto n = fs.resolve(o.initialFolder)) {
            dialog.setDirectory(n->str());
        }
    }
    // Qt's file model can take a folder's entries as listed before the
    // masks changed and hide them all (seen on a loaded machine): each
    // folder, once listed, is filtered again by the dialog's masks.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [model] {
            model->setNameFilters(model->nameFilters());
        });
    }
    if (!o.fileName.isEmpty()) {
        dialog.selectFile(o.fileName);
    }
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    dialog.resize(fileDialogSize(dialog.fontMetrics(),
                                 screen ? screen->availableGeometry().size() : QSize()));
    // The detail view keeps its columns at fixed widths whatever the
    // dialog's size, cutting dates and long names: size, type and date fit
    // their contents and the name takes the rest.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

namespace {

std::optional<VPath> runFileDialog(const FileSystem& fs, const Prompter::FileDialog& o,
                                   bool forSaving) {
    QFileDialog dialog;
    setUpFileDialog(dialog, fs, o, forSaving);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fs.toVirtual(NativePath(dialog.selectedFiles().front()));
}

}  // namespace

std::optional<VPath> RealPrompter::chooseOpenFile(const FileDialog& options) {
    return runFileDialog(fs_, options, false);
}

std::optional<VPath> RealPrompter::chooseSaveFile(const FileDialog& options) {
    return runFileDialog(fs_, options, true);
}

std::optional<QColor> RealPrompter::chooseColour(const QColor& initial) {
    QColorDialog dialog(initial);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

std::optional<QFont> RealPrompter::chooseFont(const QFont& initial) {
    QFontDialog dialog(initial);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedFont();
}

std::optional<PrintSetup> RealPrompter::choosePrinter(const PrintSetup& initial) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrintSetup(printer, initial, fs_);
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return printSetupOf(printer, fs_, initial);
}

std::optional<PrintSetup> RealPrompter::choosePageSetup(const PrintSetup& initial) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrintSetup(printer, initial, fs_);
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The page only: the printer or file stays the one the print dialog
    // chose.
    const PrintSetup chosen = printSetupOf(printer, fs_, initial);
    PrintSetup setup = initial;
    setup.pageSize = chosen.pageSize;
    setup.orientation = chosen.orientation;
    setup.marginsMm = chosen.marginsMm;
    return setup;
}

}  // namespace platform
