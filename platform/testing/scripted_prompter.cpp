#include "platform/testing/scripted_prompter.h"

#include <QDialog>
#include <QLabel>

namespace platform::testing {
namespace {

QString dialogText(QDialog& dialog) {
    if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"))) {
        return label->text();
    }
    return dialog.windowTitle();
}

}  // namespace

ScriptedPrompter& ScriptedPrompter::expectDialog(const QString& objectName, DialogAnswer answer) {
    script_.push_back({objectName, std::move(answer), {}, {}, {}, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectDialog(const QString& objectName, int result) {
    return expectDialog(objectName, [result](QDialog&) { return result; });
}

ScriptedPrompter& ScriptedPrompter::expectPlainMessage(std::function<void(const QString&)> during) {
    script_.push_back({QStringLiteral("plain"), {}, {}, {}, {}, std::move(during)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectErrorBox(std::function<void(const QString&)> during) {
    script_.push_back({QStringLiteral("error"), {}, {}, {}, {}, std::move(during)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectWarningBox(std::function<void(const QString&)> during) {
    script_.push_back({QStringLiteral("warning"), {}, {}, {}, {}, std::move(during)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectOpenFile(std::optional<VPath> answer) {
    script_.push_back({QStringLiteral("open"), {}, std::move(answer), {}, {}, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectOpenFiles(QList<VPath> answer) {
    Step step{QStringLiteral("open files"), {}, {}, {}, {}, {}};
    step.files = std::move(answer);
    script_.push_back(std::move(step));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectSaveFile(std::optional<VPath> answer) {
    script_.push_back({QStringLiteral("save"), {}, std::move(answer), {}, {}, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectColour(std::optional<QColor> answer) {
    script_.push_back({QStringLiteral("colour"), {}, {}, answer, {}, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFont(std::optional<QFont> answer) {
    script_.push_back({QStringLiteral("font"), {}, {}, {}, answer, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPrintDialog(std::optional<PrintSetup> answer) {
    return expectPrintDialog([answer](const PrintSetup&) { return answer; });
}

ScriptedPrompter& ScriptedPrompter::expectPrintDialog(PrintAnswer answer) {
    script_.push_back({QStringLiteral("print"), {}, {}, {}, {}, {}, std::move(answer)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPageSetup(std::optional<PrintSetup> answer) {
    return expectPageSetup([answer](const PrintSetup&) { return answer; });
}

ScriptedPrompter& ScriptedPrompter::expectPageSetup(PrintAnswer answer) {
    script_.push_back({QStringLiteral("pagesetup"), {}, {}, {}, {}, {}, std::move(answer)});
    return *this;
}

std::optional<ScriptedPrompter::Step> ScriptedPrompter::take(const QString& name,
                                                            const QString& text) {
    shown_ << name + QStringLiteral(": ") + text;
    textsShown_ << text;
    if (script_.empty()) {
        failures_ << QStringLiteral("unexpected %1 (\"%2\")").arg(name, text);
        return std::nullopt;
    }
    if (script_.front().name != name) {
        failures_ << QStringLiteral("expected %1 but %2 was shown (\"%3\")")
                         .arg(script_.front().name, name, text);
        return std::nullopt;
    }
    Step step = std::move(script_.front());
    script_.pop_front();
    return step;
}

int ScriptedPrompter::runModal(QDialog& dialog) {
    // Shown without a modal loop, so the dialog's own start-up (done when it
    // is shown) runs before the scripted answer and nothing can block.
    dialog.show();
    auto step = take(dialog.objectName(), dialogText(dialog));
    int result = 2;
    if (step && step->dialog) {
        result = step->dialog(dialog);
    }
    dialog.hide();
    dialog.setResult(result);
    return result;
}

void ScriptedPrompter::plainMessage(const QString& text) {
    auto step = take(QStringLiteral("plain"), text);
    if (step && step->during) {
        step->during(text);
    }
}

void ScriptedPrompter::warningBox(const QString& text) {
    auto step = take(QStringLiteral("warning"), text);
    if (step && step->during) {
        step->during(text);
    }
}

void ScriptedPrompter::errorBox(const QString& text) {
    auto step = take(QStringLiteral("error"), text);
    if (step && step->during) {
        step->during(text);
    }
}

std::optional<VPath> ScriptedPrompter::chooseOpenFile(const FileDialog& options) {
    auto step = take(QStringLiteral("open"), options.caption);
    return step ? step->file : std::nullopt;
}

QList<VPath> ScriptedPrompter::chooseOpenFiles(const FileDialog& options) {
    auto step = take(QStringLiteral("open files"), options.caption);
    return step ? step->files : QList<VPath>{};
}

std::optional<VPath> ScriptedPrompter::chooseSaveFile(const FileDialog& options) {
    auto step = take(QStringLiteral("save"), options.caption);
    return step ? step->file : std::nullopt;
}

std::optional<QColor> ScriptedPrompter::chooseColour(const QColor&) {
    auto step = take(QStringLiteral("colour"), QString());
    return step ? step->colour : std::nullopt;
}

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont&) {
    auto step = take(QStringLiteral("font"), QString());
    return step ? step->font : std::nullopt;
}

std::optional<PrintSetup> ScriptedPrompter::choosePrinter(const PrintSetup& initial) {
    auto step = take(QStringLiteral("print"), initial.printerName);
    return step && step->print ? step->print(initial) : std::nullopt;
}

std::optional<PrintSetup> ScriptedPrompter::choosePageSetup(const PrintSetup& initial) {
    auto step = take(QStringLiteral("pagesetup"), initial.pageSize.name());
    return step && step->print ? step->print(initial) : std::nullopt;
}

QStringList ScriptedPrompter::texts() const { return textsShown_; }

QStringList ScriptedPrompter::failures() const {
    QStringList all = failures_;
    for (const Step& s : script_) {
        all << QStringLiteral("expected %1 was never shown").arg(s.name);
    }
    return all;
}

}  // namespace platform::testing
