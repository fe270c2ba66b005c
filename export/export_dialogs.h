#pragma once

#include "export/export_run.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace media {
class MediaToolbox;
}

namespace widgets {
class DriveComboBox;
class FolderTree;
}  // namespace widgets

namespace workspace {
class WorkspaceContext;
}

namespace exporting {

// Modal results of the wizard's windows.
enum WizardResult { kStayOpen = 0, kCancel = 2, kGoOn = 6, kStop = 7 };

// The destination window: a folder list over the drive table's folders, its
// drive list, OK, "Cancel", "Create directory" and "&Help".
class TFCreerLog : public QDialog {
    Q_OBJECT
public:
    TFCreerLog(workspace::WorkspaceContext& context, ExportGlobals& globals,
               QWidget* parent = nullptr);

    widgets::FolderTree* DirectoryListBox1 = nullptr;
    widgets::DriveComboBox* DriveComboBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;

    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    workspace::WorkspaceContext& ctx_;
    ExportGlobals& g_;
};

// The new-folder window of the destination window.
class TFDir : public QDialog {
    Q_OBJECT
public:
    TFDir(workspace::WorkspaceContext& context, ExportGlobals& globals, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void BitBtn1Click();

private:
    workspace::WorkspaceContext& ctx_;
    ExportGlobals& g_;
};

// The title and sub-folder window.
class TFCreation : public QDialog {
    Q_OBJECT
public:
    TFCreation(workspace::WorkspaceContext& context, ExportGlobals& globals,
               QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;  // title
    QLineEdit* Edit2 = nullptr;  // video
    QLineEdit* Edit3 = nullptr;  // sound
    QLineEdit* Edit4 = nullptr;  // images
    QLineEdit* Edit5 = nullptr;  // text
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

    void FormActivate();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    workspace::WorkspaceContext& ctx_;
    ExportGlobals& g_;
};

// The copy window: its Start runs the export.
class TFCopyLog : public QDialog, private RunHost {
    Q_OBJECT
public:
    TFCopyLog(workspace::WorkspaceContext& context, ExportGlobals& globals,
              media::MediaToolbox& media, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BitBtn2 = nullptr;  // Start
    QPushButton* BitBtn1 = nullptr;  // Cancel
    QPushButton* BitBtn3 = nullptr;  // Help

    void FormActivate();
    void BitBtn2Click();
    void BitBtn1Click();
    bool running() const { return running_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void setStatus(const QString& text) override;
    void setProgressMaximum(int maximum) override;
    void setProgress(int position) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    void letEventsRun() override;

    workspace::WorkspaceContext& ctx_;
    ExportGlobals& g_;
    media::MediaToolbox& media_;
    bool running_ = false;
};

// The export wizard: the destination, then (on 6) the title and
// sub-folders, then (on 6) the copy window.
void RunExportDialogs(workspace::WorkspaceContext& context, ExportGlobals& globals,
                      media::MediaToolbox& media);

}  // namespace exporting
