#pragma once

#include "platform/prompter.h"

#include <functional>

namespace workspace {

// The main window's prompter: every modal window of the tool (its own
// dialogs, the element dialogs, the message boxes, the file, colour and
// font dialogs) goes on to the program's prompter through this one, which
// counts the windows open and calls afterModal when the outermost has
// ended. The main window then takes the focus back (after a box closes the
// desktop may leave no window active, and the grid's shortcuts would not
// fire) and runs what waited for the modal windows to end.
class WindowPrompter final : public platform::Prompter {
public:
    explicit WindowPrompter(platform::Prompter& inner) : inner_(inner) {}

    void setAfterModal(std::function<void()> afterModal) { afterModal_ = std::move(afterModal); }
    // True while a modal window of the tool is open.
    bool modalRunning() const { return depth_ > 0; }

    int runModal(QDialog& dialog) override;
    void plainMessage(const QString& text) override;
    void errorBox(const QString& text) override;
    void beep() override { inner_.beep(); }
    std::optional<platform::VPath> chooseOpenFile(const FileDialog& options) override;
    std::optional<platform::VPath> chooseSaveFile(const FileDialog& options) override;
    QList<platform::VPath> chooseOpenFiles(const FileDialog& options) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    std::optional<platform::PrintSetup> choosePrinter(const platform::PrintSetup& initial) override;
    std::optional<platform::PrintSetup> choosePageSetup(
        const platform::PrintSetup& initial) override;

private:
    // Counts one modal window for its lifetime; the outermost calls
    // afterModal when it ends, also when the window ended in an exception.
    class Modal {
    public:
        explicit Modal(WindowPrompter& prompter) : prompter_(prompter) { ++prompter_.depth_; }
        ~Modal();
        Modal(const Modal&) = delete;
        Modal& operator=(const Modal&) = delete;

    private:
        WindowPrompter& prompter_;
    };

    platform::Prompter& inner_;
    std::function<void()> afterModal_;
    int depth_ = 0;
};

}  // namespace workspace
