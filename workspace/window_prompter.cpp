#include "workspace/window_prompter.h"

namespace workspace {

WindowPrompter::Modal::~Modal() {
    if (--prompter_.depth_ == 0 && prompter_.afterModal_) {
        prompter_.afterModal_();
    }
}

int WindowPrompter::runModal(QDialog& dialog) {
    const Modal modal(*this);
    return inner_.runModal(dialog);
}

void WindowPrompter::plainMessage(const QString& text) {
    const Modal modal(*this);
    inner_.plainMessage(text);
}

void WindowPrompter::errorBox(const QString& text) {
    const Modal modal(*this);
    inner_.errorBox(text);
}

std::optional<platform::VPath> WindowPrompter::chooseOpenFile(const FileDialog& options) {
    const Modal modal(*this);
    return inner_.chooseOpenFile(options);
}

QList<platform::VPath> WindowPrompter::chooseOpenFiles(const FileDialog& options) {
    const Modal modal(*this);
    return inner_.chooseOpenFiles(options);
}

std::optional<platform::VPath> WindowPrompter::chooseSaveFile(const FileDialog& options) {
    const Modal modal(*this);
    return inner_.chooseSaveFile(options);
}

std::optional<QColor> WindowPrompter::chooseColour(const QColor& initial) {
    const Modal modal(*this);
    return inner_.chooseColour(initial);
}

std::optional<QFont> WindowPrompter::chooseFont(const QFont& initial) {
    const Modal modal(*this);
    return inner_.chooseFont(initial);
}

std::optional<platform::PrintSetup> WindowPrompter::choosePrinter(
    const platform::PrintSetup& initial) {
    const Modal modal(*this);
    return inner_.choosePrinter(initial);
}

std::optional<platform::PrintSetup> WindowPrompter::choosePageSetup(
    const platform::PrintSetup& initial) {
    const Modal modal(*this);
    return inner_.choosePageSetup(initial);
}

}  // namespace workspace
