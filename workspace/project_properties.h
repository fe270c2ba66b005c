#pragma once

#include "workspace/context.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace workspace {

class SystemCopies;

// The text of a time field: the displayed text with its blanks as spaces,
// "  :  " when nothing is typed.
QString MaskText(const QLineEdit& edit);
inline const QString kBlankTime = QStringLiteral("  :  ");

// "Project Properties": the size, first page and cursor of the presentation,
// whether it serves as the screen saver, and the times of day at which it
// opens and closes by itself, with the system copies these need. The
// window's close box leaves everything unchanged.
class TFParaProjet : public QDialog {
    Q_OBJECT
public:
    TFParaProjet(WorkspaceContext& context, SystemCopies& copies, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;      // width
    QLineEdit* Edit2 = nullptr;      // height
    QLineEdit* Edit3 = nullptr;      // first page
    QCheckBox* CheckBox1 = nullptr;  // no cursor
    QCheckBox* CheckBox4 = nullptr;  // screen saver
    QLineEdit* MaskEdit1 = nullptr;  // opening time
    QLineEdit* MaskEdit2 = nullptr;  // closing time
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn5 = nullptr;

    // The largest width or height a presentation may have.
    static constexpr int kMaxSizePx = 16384;

    void FormActivate();
    void BitBtn1Click();
    void BitBtn5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void message(int n);
    bool sizesValid() const;
    void applySystemCopies(const QString& old13, const QString& old14, const QString& old15);

    WorkspaceContext& ctx_;
    SystemCopies& copies_;
    bool activated_ = false;
};

// The dialog, modal over the context's window.
void ShowProjectProperties(WorkspaceContext& context, SystemCopies& copies);

}  // namespace workspace
