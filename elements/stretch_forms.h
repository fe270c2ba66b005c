#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace platform {
class Prompter;
}

namespace elements {

// The two size questions of the picture dialog: the question in a
// word-wrapped centred label (Label1) and two buttons that end the form
// with 6 or 7; Esc answers 7.
class SizeQuestionForm : public QDialog {
    Q_OBJECT
public:
    SizeQuestionForm(const QString& objectName, const QString& caption, const QString& question,
                     const QString& yesText, const QString& noText, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    QLabel* label_;
};

// TFormstretch: "Stretch this image" 6, "Change the dimensions of the row" 7.
int AskStretchImage(platform::Prompter& prompter, const QString& question,
                    QWidget* parent = nullptr);
// TFormstretch2: "Change the positions" 6, "Keep the former positions" 7.
int AskChangePositions(platform::Prompter& prompter, const QString& question,
                       QWidget* parent = nullptr);

}  // namespace elements
