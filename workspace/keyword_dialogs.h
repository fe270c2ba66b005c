#pragma once

#include "workspace/context.h"

#include <QDialog>

class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace workspace {

class KeywordTable;

// Fills a combo box with the live keywords of the project (KeywordComboItems:
// message 460 alone when there is none, a missing MOTS.PMG created empty)
// and shows its first item.
void FillKeywordCombo(WorkspaceState& state, const platform::FileSystem& fs, QComboBox& combo);

// "Keywords list": the live keywords with their destinations, and New,
// Modify and Delete. The dialog keeps MOTS.PMG open while it is shown and
// closes it however it ends.
class TForm23 : public QDialog {
    Q_OBJECT
public:
    explicit TForm23(WorkspaceContext& context, QWidget* parent = nullptr);
    ~TForm23() override;

    QLabel* Label1 = nullptr;
    QHeaderView* Header1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // New
    QPushButton* BitBtn2 = nullptr;  // Modify
    QPushButton* BitBtn3 = nullptr;  // Delete
    QPushButton* BitBtn4 = nullptr;  // Close
    QPushButton* BitBtn5 = nullptr;  // Help

    // The record number, as text, of the keyword selected in the list.
    QString KeywordSelection;

    void FormActivate();
    void RefreshKeywordList();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void ListBox1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    int ShowNewKeywordDialog(bool modify);
    void selectFirst();

    WorkspaceContext& ctx_;
    bool activated_ = false;
};

// "New Keyword": one keyword and its destination page and column, appended
// or, in modify mode, written over the record selected in the list.
class TForm24 : public QDialog {
    Q_OBJECT
public:
    // selection: the record to modify, as text; ignored when modify is false.
    TForm24(WorkspaceContext& context, bool modify, const QString& selection,
            QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;  // keyword
    QLineEdit* Edit2 = nullptr;  // page
    QLineEdit* Edit3 = nullptr;  // column
    QPushButton* BtAct = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;

    void FormActivate();
    void BitBtn1Click();
    void BtActClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refuse(int message, QLineEdit* focus);

    WorkspaceContext& ctx_;
    bool modify_;
    QString selection_;
    bool activated_ = false;
};

// The keyword table dialog, modal over the context's window.
void ShowKeywordListDialog(WorkspaceContext& context);

}  // namespace workspace
