#pragma once

#include "installer/setup_model.h"
#include "platform/services.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class Prompter;
}

namespace widgets {
class DriveComboBox;
class FolderTree;
}  // namespace widgets

namespace installer {

// The setup program's main window: frameless at the top left of the screen,
// the gradient over its client area and the presentation's name on it. Its
// start sequence runs once, queued after the first show; Esc ends the
// program.
class TFprinc : public QWidget {
    Q_OBJECT
public:
    TFprinc(const platform::Services& services, platform::VPath setupFolder,
            QWidget* parent = nullptr);

    SetupSession& session() { return session_; }
    // The start sequence, again from its step 1 after a Cancel of "Install 2".
    void FormActivate();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void layOut();

    const platform::Services& services_;
    platform::VPath setupFolder_;
    SetupSession session_;
    bool started_ = false;
};

// "Install": install on the hard disk, or only the copies that play from
// the medium.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(SetupSession& session, platform::Prompter& prompter, QWidget* parent = nullptr);
    // The answer No has installed the copies and started the player.
    bool finished() const { return finished_; }
    void BitBtn1Click();

    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    SetupSession& session_;
    platform::Prompter* prompter_;
    bool finished_ = false;
};

// "Install 2": the install folder and the installation.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    TForm1(const platform::Services& services, SetupSession& session, QWidget* parent = nullptr);
    void BitBtn1Click();
    void BitBtn3Click();

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

private:
    const platform::Services& services_;
    SetupSession& session_;
};

// "Choose a Directory": a folder list over the drive table.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(const platform::Services& services, SetupSession& session, QWidget* parent = nullptr);
    void BitBtn3Click();

    widgets::DriveComboBox* DriveComboBox1 = nullptr;
    widgets::FolderTree* DirectoryListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

private:
    const platform::Services& services_;
    SetupSession& session_;
};

// "New Directory": one new folder inside InstallFolder.
class TFdir : public QDialog {
    Q_OBJECT
public:
    TFdir(const platform::FileSystem& fs, SetupSession& session, QWidget* parent = nullptr);
    void BitBtn1Click();

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    const platform::FileSystem& fs_;
    SetupSession& session_;
};

// The installer's host over a program's services: its boxes go through the
// prompter, its system folder is the services' one.
SetupHost HostOfServices(const platform::Services& services);

}  // namespace installer
