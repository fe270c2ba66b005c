#pragma once

#include "workspace/context.h"
#include "workspace/external_programs.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace workspace {

// "General Properties": the outside programs the tool starts, one general
// settings line each (0, 1, 2, 3, 4 and 13), "$" while none is chosen. A
// choice changes the line at once; the settings reach orvalis.ini when the
// general settings are next saved. There is no Cancel.
class TForm26 : public QDialog {
    Q_OBJECT
public:
    explicit TForm26(WorkspaceContext& context, QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QPushButton* BtChoixRet = nullptr;
    QPushButton* BtChoixSca = nullptr;
    QPushButton* BtChoixSon = nullptr;
    QPushButton* BtChoixVid = nullptr;
    QPushButton* BtChoixMon = nullptr;
    QPushButton* BtEditeur = nullptr;
    QLineEdit* EditRet = nullptr;
    QLineEdit* EditScan = nullptr;
    QLineEdit* EditSons = nullptr;
    QLineEdit* EditVideo = nullptr;
    QLineEdit* EditMont = nullptr;
    QLineEdit* EditText = nullptr;
    QPushButton* BSortir = nullptr;
    QPushButton* BitBtn5 = nullptr;

    void FormActivate();
    // The browse button of a program, by the program; callable before the
    // dialog is shown.
    void BtChoixExtClick(ExternalProgram program);
    void BSortirClick();
    void BitBtn5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row {
        ExternalProgram program;
        QPushButton* button;
        QLineEdit* edit;
    };
    const Row* rowOf(ExternalProgram program) const;

    WorkspaceContext& ctx_;
    std::vector<Row> rows_;
    bool activated_ = false;
};

// The dialog, modal; with a program, its choice runs first.
void ShowGeneralProperties(WorkspaceContext& context, std::optional<ExternalProgram> program);

}  // namespace workspace
