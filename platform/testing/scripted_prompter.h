#pragma once

#include "platform/prompter.h"

#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

namespace platform::testing {

// A prompter that answers every modal window from a script, in order, and
// never blocks. Each expectation names the window (a dialog's objectName, or
// "plain", "error", "open", "save", "colour", "font", "print", "pagesetup")
// and gives the answer.
// A window with no expectation left, or another window than the next one
// expected, is recorded as a failure and refused (result 2 for dialogs,
// nothing for file dialogs), so a test sees the failure instead of hanging.
class ScriptedPrompter : public Prompter {
public:
    using DialogAnswer = std::function<int(QDialog&)>;

    // The next modal dialog must have this objectName. The dialog is shown
    // (without a modal loop), then answer runs on it (it may fill fields or
    // click buttons) and returns the modal result; the dialog is hidden
    // afterwards.
    ScriptedPrompter& expectDialog(const QString& objectName, DialogAnswer answer);
    // Same, answering with a fixed result.
    ScriptedPrompter& expectDialog(const QString& objectName, int result);
    // A plain or error box; during, when given, runs while it is shown.
    ScriptedPrompter& expectPlainMessage(std::function<void(const QString&)> during = {});
    ScriptedPrompter& expectErrorBox(std::function<void(const QString&)> during = {});
    // A warning box with one OK button.
    ScriptedPrompter& expectWarningBox(std::function<void(const QString&)> during = {});
    ScriptedPrompter& expectOpenFile(std::optional<VPath> answer);
    ScriptedPrompter& expectSaveFile(std::optional<VPath> answer);
    // The several-file open dialog ("open files"): the files in the order
    // given; an empty list refuses it.
    ScriptedPrompter& expectOpenFiles(QList<VPath> answer);
    ScriptedPrompter& expectColour(std::optional<QColor> answer);
    ScriptedPrompter& expectFont(std::optional<QFont> answer);
    // The print and page set-up dialogs: the set-up they accept (nothing:
    // refused), or a function of the set-up they were opened on.
    using PrintAnswer = std::function<std::optional<PrintSetup>(const PrintSetup&)>;
    ScriptedPrompter& expectPrintDialog(std::optional<PrintSetup> answer);
    ScriptedPrompter& expectPrintDialog(PrintAnswer answer);
    ScriptedPrompter& expectPageSetup(std::optional<PrintSetup> answer);
    ScriptedPrompter& expectPageSetup(PrintAnswer answer);

    int runModal(QDialog& dialog) override;
    void plainMessage(const QString& text) override;
    void errorBox(const QString& text) override;
    void warningBox(const QString& text) override;
    void beep() override {}
    std::optional<VPath> chooseOpenFile(const FileDialog& options) override;
    std::optional<VPath> chooseSaveFile(const FileDialog& options) override;
    QList<VPath> chooseOpenFiles(const FileDialog& options) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<PrintSetup> choosePrinter(const PrintSetup& initial) override;
    std::optional<PrintSetup> choosePageSetup(const PrintSetup& initial) override;

    // Every window shown, in order: "<name>: <text>" where text is the
    // dialog's Label1 (the system's message boxes), the plain or error text,
    // the file dialog's caption, the print dialog's printer name or the page
    // set-up's page size.
    const QStringList& shown() const { return shown_; }
    // The texts of the shown windows only.
    QStringList texts() const;
    // Unexpected windows, and expectations left over.
    QStringList failures() const;
    bool allAnswered() const { return script_.empty(); }

private:
    struct Step {
        QString name;
        DialogAnswer dialog;
        std::optional<VPath> file;
        std::optional<QColor> colour;
        std::optional<QFont> font;
        std::function<void(const QString&)> during;
        PrintAnswer print = {};
        QList<VPath> files = {};
    };
    // The next step when its name matches; records a failure otherwise.
    std::optional<Step> take(const QString& name, const QString& text);

    std::deque<Step> script_;
    QStringList shown_;
    QStringList textsShown_;
    QStringList failures_;
};

}  // namespace platform::testing
