#pragma once

#include "workspace/main_window.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Timer;
}

namespace workspace {

class WorkspaceContext;

// The intro picture: a borderless, centred 640 x 480 window showing
// <AppDir>\logo.jpg stretched over it. It closes after 5 seconds of the
// services' clock, on a click or on Esc. Its timer starts before the
// picture is loaded, so a picture that cannot be shown (its error goes to
// the error box) still lets the window close by itself.
class Tformintro : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kShowMs = 5000;

    Tformintro(WorkspaceState& state, const platform::Services& services,
               QWidget* parent = nullptr);
    ~Tformintro() override;

    QWidget* PanelIntro = nullptr;
    platform::Timer* Timer1 = nullptr;

    // The picture drawn, null until it is loaded.
    const QImage& picture() const { return picture_; }

    void FormActivate();
    void Timer1Timer();
    void PanelIntroClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WorkspaceState& state_;
    const platform::Services& services_;
    std::unique_ptr<platform::Timer> timer_;
    QImage picture_;
    bool activated_ = false;
};

// The welcome dialog "Welcome to Orvalis": open a project, reopen the last
// one, create one, quit or start the tutorial. Quit and the close box
// (when no choice closed the dialog) set QuitRequested; Esc does nothing.
class TForm50 : public QDialog {
    Q_OBJECT
public:
    explicit TForm50(TSommaire& window);

    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr, *RadioButton5 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

    int WelcomeChoice = 1;
    bool WelcomeChoiceMade = false;
    // Set by "Create a new project?": the opener runs New once the dialog
    // has closed.
    bool createAfterClose() const { return WelcomeChoiceMade && WelcomeChoice == 3; }

    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openProject();
    void openLastProject();
    void tutorial();

    TSommaire& window_;
    WorkspaceState& state_;
};

// The about box: "Orvalis" and OK.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QLabel* ProductName = nullptr;
    QPushButton* OKButton = nullptr;
};

// The intro and welcome windows as the main window's start-up shows them.
TSommaire::StartupDialogs StandardStartupDialogs();
// Each runs its window modally through the window's prompter.
void ShowIntro(TSommaire& window);
void ShowWelcome(TSommaire& window);
// The About command's hook.
void ShowAboutBox(WorkspaceContext& ctx);

}  // namespace workspace
