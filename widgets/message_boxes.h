#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QHBoxLayout;
class QPushButton;

namespace platform {
class Prompter;
}

namespace widgets {

// The system's three message boxes. They share one layout: caption
// "Warning", no system buttons, centred on the screen, the warning picture at
// the left and the text in a word-wrapping label (Arial, maroon) of 249 by
// 105 pixels. Each call creates a box, shows it modally and releases it.
class MessageBoxBase : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;

protected:
    MessageBoxBase(const QString& objectName, const QString& text, QWidget* parent);
    // Adds a button with a caption and the modal result it returns.
    QPushButton* addButton(const QString& objectName, const QString& caption, int result);
    void keyPressEvent(QKeyEvent* event) override;

    int escapeResult_ = 0;  // 0: Esc does nothing

private:
    QHBoxLayout* buttons_ = nullptr;
};

// OK (1).
class TMessOk : public MessageBoxBase {
    Q_OBJECT
public:
    explicit TMessOk(const QString& text, QWidget* parent = nullptr);
};

// "&Yes" (6), "&No" (7), "Cancel" (2, also Esc); stays on top.
class TFYNC : public MessageBoxBase {
    Q_OBJECT
public:
    explicit TFYNC(const QString& text, QWidget* parent = nullptr);
};

// OK (1), "Cancel" (2, also Esc).
class TFOC : public MessageBoxBase {
    Q_OBJECT
public:
    explicit TFOC(const QString& text, QWidget* parent = nullptr);
};

// Modal results of the boxes.
enum MessageResult { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

int ShowMessageOk(platform::Prompter& prompter, const QString& text);
// 6 (Yes), 7 (No) or 2 (Cancel); any other result of the dialog counts as 2.
int AskYesNoCancel(platform::Prompter& prompter, const QString& text);
// 1 (OK) or 2 (Cancel).
int AskOkCancel(platform::Prompter& prompter, const QString& text);

}  // namespace widgets
