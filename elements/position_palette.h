#pragma once

#include "core/records.h"
#include "elements/position_editor_model.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace workspace {
class WorkspaceContext;
}

namespace elements {

// The positioning palette: a tool window of the editor showing the
// element's rectangle and, by kind, its appearance settings. It writes no
// record: its buttons capture its values in a PaletteSettings and hand them
// to the editor.
class TForm101 final : public QDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const PaletteSettings&)> move;         // BApplic
        std::function<void(const PaletteSettings&)> effect;       // Beffet
        std::function<void(const PaletteSettings&)> seeArrival;   // BitBtn3
        std::function<void(const PaletteSettings&)> moveArrival;  // BBougPoint2
        std::function<void(const PaletteSettings&)> resized;      // colour or font changed
        std::function<void(int row, int column)> goTo;            // BitBtn1
        std::function<void()> close;                              // BitBtn2
        std::function<void()> escape;                             // Esc
    };

    TForm101(workspace::WorkspaceContext& ctx, Actions actions, QWidget* editor);

    // The set-up for the element's kind (ShowPicturePalette and the others,
    // then FillPaletteLists).
    void setUp(const core::TElementRecord& record, int row, int column, bool arrivalMode);
    // The palette's values; nothing (the field restored) when the lines
    // edit holds no number.
    std::optional<PaletteSettings> capture();

    // ComboBox3Change: the parameter controls of the chosen transition.
    void ComboBox3Change();
    // The controls, for the editor's key handler and for tests.
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString msg(int n) const;
    void fillMessages(QComboBox* combo, int first, int last);
    void selectText(QComboBox* combo, const QString& text);
    void paintSwatches();
    void chooseColour(bool text);
    void chooseFont();
    // The text block's size into Edit3 and Edit4.
    void measureText();
    void button(const std::function<void(const PaletteSettings&)>& action);

    workspace::WorkspaceContext& ctx_;
    Actions actions_;
    core::TElementRecord record_;
    int row_ = 0;
    media::WinColour textColour_ = media::kClBlack;
    media::WinColour shadowColour_ = media::kClBlack;
    QFont font_;

    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox6 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BApplic = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BBougPoint2 = nullptr;
    QLabel* Label13 = nullptr;
    QSpinBox* SpinEdit4 = nullptr;
    QLabel* Labfont = nullptr;
    QLabel* Labstyle = nullptr;
    QLabel* Labtaill = nullptr;
    QFrame* PaintBox1 = nullptr;
    QFrame* PaintBox2 = nullptr;
    QLabel* Label14 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel* Label5 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Editinter = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox7 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QPushButton* Beffet = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

}  // namespace elements
