#include "platform/prompter.h"

#include "platform/fs.h"
#include "platform/qt_printer.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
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

void RealPrompter::warningBox(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), text,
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

QList<VPath> RealPrompter::chooseOpenFiles(const FileDialog& options) {
    QFileDialog dialog;
    setUpFileDialog(dialog, fs_, options, false);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QList<VPath> files;
    if (dialog.exec() != QDialog::Accepted) {
        return files;
    }
    for (const QString& name : dialog.selectedFiles()) {
        if (auto path = fs_.toVirtual(NativePath(name))) {
            files.append(*path);
        }
    }
    return files;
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

// The prompter of a program under test ---------------------------------

namespace {

// The system's modal results of the answer words.
struct AnswerWord {
    const char* word;
    int result;
};
constexpr AnswerWord kAnswerWords[] = {{"OK", 1}, {"Cancel", 2}, {"Yes", 6}, {"No", 7}};

QString withoutMnemonic(QString text) {
    // "&&" stands for one '&'; a lone '&' marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

QString shownText(QDialog& dialog) {
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"))) {
        return label->text();
    }
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        return box->text();
    }
    return {};
}

QList<QPushButton*> pressableButtons(QDialog& dialog) {
    QList<QPushButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->isVisibleTo(&dialog) && b->isEnabled()) {
            buttons << b;
        }
    }
    return buttons;
}

QPushButton* defaultButton(const QList<QPushButton*>& buttons) {
    for (QPushButton* b : buttons) {
        if (b->isDefault()) {
            return b;
        }
    }
    for (QPushButton* b : buttons) {
        auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget());
        if (box && box->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            return b;
        }
    }
    return nullptr;
}

bool isRefusal(const std::optional<QString>& answer) {
    return answer && answer->trimmed().compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void TranscriptPrompter::record(const QStringList& fields) const {
    if (transcript_) {
        transcript_->append(fields);
    }
}

int TranscriptPrompter::runModal(QDialog& dialog) {
    // Shown, so that its own start-up runs as it would in a modal loop.
    dialog.show();
    const QList<QPushButton*> buttons = pressableButtons(dialog);
    const QString answer = answers_.next().value_or(QString()).trimmed();
    QPushButton* pressed = nullptr;
    int wordResult = 0;
    QString answered;
    if (!answer.isEmpty()) {
        for (QPushButton* b : buttons) {
            if (withoutMnemonic(b->text()).compare(answer, Qt::CaseInsensitive) == 0) {
                pressed = b;
                break;
            }
        }
        if (!pressed) {
            // A choice of the dialog's own (the installer's Yes and No):
            // checked, then the default button answers.
            for (QRadioButton* r : dialog.findChildren<QRadioButton*>()) {
                if (r->isVisibleTo(&dialog) && r->isEnabled() &&
                    withoutMnemonic(r->text()).compare(answer, Qt::CaseInsensitive) == 0) {
                    r->setChecked(true);
                    pressed = defaultButton(buttons);
                    break;
                }
            }
        }
        if (!pressed) {
            for (const AnswerWord& w : kAnswerWords) {
                if (answer.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0) {
                    wordResult = w.result;
                    answered = QLatin1String(w.word);
                }
            }
        }
    }
    if (!pressed && wordResult == 0) {
        pressed = defaultButton(buttons);
    }
    if (pressed) {
        answered = withoutMnemonic(pressed->text());
    }
    // Written before the answer takes effect, so that a window the answer
    // opens comes after this one.
    record({QStringLiteral("box"), dialog.objectName(), dialog.windowTitle(), shownText(dialog),
            answered});
    dialog.setResult(QDialog::Rejected);
    if (pressed) {
        pressed->click();
    } else {
        dialog.done(wordResult != 0 ? wordResult : int(QDialog::Rejected));
    }
    dialog.hide();
    return dialog.result();
}

void TranscriptPrompter::simpleBox(const QString& name, const QString& text) {
    answers_.next();  // one button: whatever the answer, it is OK
    record({QStringLiteral("box"), name, QGuiApplication::applicationDisplayName(), text,
            QStringLiteral("OK")});
}

void TranscriptPrompter::plainMessage(const QString& text) {
    simpleBox(QStringLiteral("plain"), text);
}

void TranscriptPrompter::warningBox(const QString& text) {
    simpleBox(QStringLiteral("warning"), text);
}

void TranscriptPrompter::errorBox(const QString& text) {
    simpleBox(QStringLiteral("error"), text);
}

std::optional<VPath> TranscriptPrompter::fileDialog(const QString& kind,
                                                    const FileDialog& options) {
    const std::optional<QString> answer = answers_.next();
    std::optional<VPath> chosen;
    if (answer && !answer->trimmed().isEmpty() && !isRefusal(answer)) {
        chosen = VPath(answer->trimmed());
    }
    record({kind, options.caption, chosen ? chosen->text() : QString()});
    return chosen;
}

std::optional<VPath> TranscriptPrompter::chooseOpenFile(const FileDialog& options) {
    return fileDialog(QStringLiteral("open"), options);
}

std::optional<VPath> TranscriptPrompter::chooseSaveFile(const FileDialog& options) {
    return fileDialog(QStringLiteral("save"), options);
}

std::optional<QColor> TranscriptPrompter::chooseColour(const QColor& initial) {
    const std::optional<QString> answer = answers_.next();
    std::optional<QColor> chosen = initial;
    if (isRefusal(answer)) {
        chosen.reset();
    } else if (answer) {
        const QColor named = QColor::fromString(answer->trimmed());
        if (named.isValid()) {
            chosen = named;
        }
    }
    record({QStringLiteral("colour"), chosen ? chosen->name() : QString()});
    return chosen;
}

std::optional<QFont> TranscriptPrompter::chooseFont(const QFont& initial) {
    const std::optional<QString> answer = answers_.next();
    std::optional<QFont> chosen = initial;
    if (isRefusal(answer)) {
        chosen.reset();
    }
    record({QStringLiteral("font"), chosen ? chosen->family() : QString()});
    return chosen;
}

std::optional<PrintSetup> TranscriptPrompter::printDialog(const QString& kind,
                                                          const PrintSetup& initial) {
    const std::optional<QString> answer = answers_.next();
    std::optional<PrintSetup> chosen = initial;
    if (isRefusal(answer)) {
        chosen.reset();
    }
    record({kind, chosen ? QStringLiteral("OK") : QStringLiteral("Cancel")});
    return chosen;
}

std::optional<PrintSetup> TranscriptPrompter::choosePrinter(const PrintSetup& initial) {
    return printDialog(QStringLiteral("print"), initial);
}

std::optional<PrintSetup> TranscriptPrompter::choosePageSetup(const PrintSetup& initial) {
    return printDialog(QStringLiteral("pagesetup"), initial);
}

}  // namespace platform
