#pragma once

#include "workspace/grid_editor.h"

#include <QDialog>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace workspace {

class TSommaire;

// "Paste Special": which attribute groups of the copied element a paste
// carries over. OK returns 1 with the choice in groups(); Cancel returns 2.
class TFormCollSpec : public QDialog {
    Q_OBJECT
public:
    explicit TFormCollSpec(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // file name, position and text attributes
    QCheckBox* CheckBox2 = nullptr;  // effect, mode, speed, fading and insertion
    QCheckBox* CheckBox3 = nullptr;  // action
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel

    PasteGroups groups() const;
    void BitBtn1Click();
};

// The main window's grid editing commands: the Edit menu, the copy, cut,
// paste and clear buttons and the page commands of the Pages menu, each
// telling its variant by the name of the item or button that invoked it.
// The work is the grid editor's; this side reads the grid's selection, shows
// the messages, the progress bar and the paste special dialog, and keeps the
// commands' enabled states.
class GridCommands : public QObject {
    Q_OBJECT
public:
    explicit GridCommands(TSommaire& window);

    GridEditor& editor() { return editor_; }

    void Toutselec1Click(const QString& variant);
    void Supprimer1Click(const QString& variant);
    void Dfaire1Click();
    void Copier1Click(const QString& variant);
    void Coller1Click(const QString& variant);
    void Collspec1Click();
    void BCouperClick();
    void BCollerClick();
    void CopierPage1Click();
    void CollerPage1Click();
    void SupprimerPage1Click();

private:
    void connectCommands();
    // The Edit menu's commands work on the grid, so not in storyboard mode.
    bool editCommandsAvailable() const;
    // Runs a command; a file failure ends it in the standard error box.
    void run(const std::function<void()>& command);
    QRect selection() const;

    TSommaire& window_;
    GridEditor editor_;
};

}  // namespace workspace
