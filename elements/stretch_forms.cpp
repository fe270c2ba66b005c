#include "elements/stretch_forms.h"

#include "platform/prompter.h"
#include "widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace elements {

SizeQuestionForm::SizeQuestionForm(const QString& objectName, const QString& caption,
                                   const QString& question, const QString& yesText,
                                   const QString& noText, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    label_ = new QLabel(question, this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumWidth(420);
    auto* yes = new QPushButton(yesText, this);
    yes->setObjectName(QStringLiteral("BitBtn1"));
    auto* no = new QPushButton(noText, this);
    no->setObjectName(QStringLiteral("BitBtn2"));
    connect(yes, &QPushButton::clicked, this, [this] { done(widgets::ResultYes); });
    connect(no, &QPushButton::clicked, this, [this] { done(widgets::ResultNo); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addLayout(buttons);
}

void SizeQuestionForm::reject() {
    done(widgets::ResultNo);
}

int AskStretchImage(platform::Prompter& prompter, const QString& question, QWidget* parent) {
    SizeQuestionForm form(QStringLiteral("TFormstretch"), QStringLiteral("Warning"), question,
                          QStringLiteral("Stretch this image"),
                          QStringLiteral("Change the dimensions of the row"), parent);
    const int r = prompter.runModal(form);
    return r == widgets::ResultYes ? widgets::ResultYes : widgets::ResultNo;
}

int AskChangePositions(platform::Prompter& prompter, const QString& question, QWidget* parent) {
    SizeQuestionForm form(QStringLiteral("TFormstretch2"), QStringLiteral("Image positions"),
                          question, QStringLiteral("Change the positions"),
                          QStringLiteral("Keep the former positions"), parent);
    const int r = prompter.runModal(form);
    return r == widgets::ResultYes ? widgets::ResultYes : widgets::ResultNo;
}

}  // namespace elements
