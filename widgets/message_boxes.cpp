#include "widgets/message_boxes.h"

#include "platform/prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace widgets {

MessageBoxBase::MessageBoxBase(const QString& objectName, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Warning"));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    Label1 = new QLabel(text, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setFixedSize(249, 105);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(palette);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(Label1, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* MessageBoxBase::addButton(const QString& objectName, const QString& caption,
                                       int result) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons_->addWidget(button);
    buttons_->addStretch(1);
    return button;
}

void MessageBoxBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (escapeResult_ != 0) {
            done(escapeResult_);
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TMessOk::TMessOk(const QString& text, QWidget* parent)
    : MessageBoxBase(QStringLiteral("MessOk"), text, parent) {
    auto* ok = addButton(QStringLiteral("OKBtn"), QStringLiteral("OK"), ResultOk);
    ok->setDefault(true);
    // A box with a single button closes with Esc as with OK.
    escapeResult_ = ResultOk;
}

TFYNC::TFYNC(const QString& text, QWidget* parent)
    : MessageBoxBase(QStringLiteral("FYNC"), text, parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    addButton(QStringLiteral("YesBtn"), QStringLiteral("&Yes"), ResultYes)->setDefault(true);
    addButton(QStringLiteral("NoBtn"), QStringLiteral("&No"), ResultNo);
    addButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), ResultCancel);
    escapeResult_ = ResultCancel;
}

TFOC::TFOC(const QString& text, QWidget* parent)
    : MessageBoxBase(QStringLiteral("FOC"), text, parent) {
    addButton(QStringLiteral("OKBtn"), QStringLiteral("OK"), ResultOk)->setDefault(true);
    addButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), ResultCancel);
    escapeResult_ = ResultCancel;
}

namespace {

template <class Box>
int showBox(platform::Prompter& prompter, const QString& text) {
    Box box(text);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        box.adjustSize();
        box.move(screen->geometry().center() - box.rect().center());
    }
    return prompter.runModal(box);
}

}  // namespace

int ShowMessageOk(platform::Prompter& prompter, const QString& text) {
    return showBox<TMessOk>(prompter, text);
}

int AskYesNoCancel(platform::Prompter& prompter, const QString& text) {
    const int r = showBox<TFYNC>(prompter, text);
    return (r == ResultYes || r == ResultNo) ? r : ResultCancel;
}

int AskOkCancel(platform::Prompter& prompter, const QString& text) {
    const int r = showBox<TFOC>(prompter, text);
    return r == ResultOk ? ResultOk : ResultCancel;
}

}  // namespace widgets
