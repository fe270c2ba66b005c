#include "workspace/element_dialog_stand_in.h"

#include "widgets/message_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace {

ElementDialogStandIn::ElementDialogStandIn(ElementDialogClass dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QLatin1String(kObjectName));
    setWindowTitle(ElementDialogCaption(dialog));
    auto* label = new QLabel(
        QStringLiteral("Elements of this kind cannot be edited in this version of Orvalis."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { done(widgets::ResultCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);
}

}  // namespace workspace
