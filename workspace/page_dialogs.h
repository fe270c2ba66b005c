#pragma once

#include "workspace/context.h"
#include "workspace/messages.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace workspace {

// "New Page": creates a page, or changes the number and title of the
// current page in edit mode, keeping the page table compact and sorted.
// Returns 6 when a page was written.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(WorkspaceContext& context, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;  // number
    QLineEdit* Edit2 = nullptr;  // title
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;

    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadCurrentPageForEdit();
    void refuse(int message, QLineEdit* focus);

    WorkspaceContext& ctx_;
    bool activated_ = false;
    int OldPageNumber = 0;
    int editIndex_ = -1;
};

// "Select the destination page": the live pages, for actions that jump to a
// page and for keywords. Leaves the choice in ChosenPage (0 for Cancel).
class TFormpage : public QDialog {
    Q_OBJECT
public:
    explicit TFormpage(WorkspaceContext& context, QWidget* parent = nullptr);

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void ListBox1DblClick();
    int PageNumberOfListItem(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    WorkspaceContext& ctx_;
    bool activated_ = false;
};

}  // namespace workspace
