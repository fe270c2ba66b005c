#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace media {
class MediaToolbox;
}

namespace workspace {
class WorkspaceContext;
}

namespace exporting {

// "Project files": the project's files by page or all together, their
// printout and the way to Copy files.
class TForm28 : public QDialog {
    Q_OBJECT
public:
    TForm28(workspace::WorkspaceContext& ctx, media::MediaToolbox& media,
            QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton *BitBtn = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn1 = nullptr;

    void FormActivate();
    void ComboBox1Change();
    void BitBtnClick();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void helpPage();

    workspace::WorkspaceContext& ctx_;
    media::MediaToolbox& media_;
    bool activated_ = false;
};

// "Copy files": the target folders, and the copy.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    TForm1(workspace::WorkspaceContext& ctx, media::MediaToolbox& media, QWidget* parent = nullptr);

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QPushButton *Button1 = nullptr, *BitBtn2 = nullptr, *BitBtn1 = nullptr;

    void FormActivate();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    workspace::WorkspaceContext& ctx_;
    media::MediaToolbox& media_;
    bool activated_ = false;
};

// The View Project Files command's hook: TForm28, modal.
void ShowProjectFiles(workspace::WorkspaceContext& ctx, media::MediaToolbox& media);

}  // namespace exporting
