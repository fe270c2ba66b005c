#pragma once

#include "workspace/element_dialog_table.h"

#include <QDialog>

namespace workspace {

// The stand-in of an element dialog that is not there yet: the real
// dialog's caption, a line that says so, and Cancel. Its object name is
// its own, "ElementDialogStandIn", so that a scripted test never takes it
// for the real dialog; the dialog it stands for is dialogClass(), and its
// name ("FormSon") the property "elementDialog".
class ElementDialogStandIn : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString elementDialog READ elementDialog CONSTANT)
public:
    static constexpr auto kObjectName = "ElementDialogStandIn";

    explicit ElementDialogStandIn(ElementDialogClass dialog, QWidget* parent = nullptr);

    ElementDialogClass dialogClass() const { return dialog_; }
    QString elementDialog() const { return ElementDialogName(dialog_); }

private:
    ElementDialogClass dialog_;
};

}  // namespace workspace
