#include "platform/prompter.h"

#include "platform/fs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace platform {

QStringList toQtNameFilters(const QString& pairs) {
    QStringList result;
    const QStringList parts = pairs.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        // Qt matches filters case-sensitively on Linux; spell each mask in
        // both cases so "*.OVJ" also lists "show.ovj".
        QStringList both;
        for (const QString& m : masks.split(u' ', Qt::SkipEmptyParts)) {
            both << m;
            if (m.toLower() != m) both << m.toLower();
            if (m.toUpper() != m) both << m.toUpper();
        }
        both.removeDuplicates();
        result << QStringLiteral("%1 (%2)").arg(parts[i], both.join(u' '));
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

namespace {

std::optional<VPath> runFileDialog(const FileSystem& fs, const Prompter::FileDialog& o,
                                   QFileDialog::AcceptMode mode) {
    QFileDialog dialog(nullptr, o.caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Replacing an existing project is asked by the caller, with its own
    // message.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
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
    if (!o.fileName.isEmpty()) {
        dialog.selectFile(o.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return fs.toVirtual(NativePath(dialog.selectedFiles().front()));
}

}  // namespace

std::optional<VPath> RealPrompter::chooseOpenFile(const FileDialog& options) {
    return runFileDialog(fs_, options, QFileDialog::AcceptOpen);
}

std::optional<VPath> RealPrompter::chooseSaveFile(const FileDialog& options) {
    return runFileDialog(fs_, options, QFileDialog::AcceptSave);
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

}  // namespace platform
