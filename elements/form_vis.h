#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"

class QButtonGroup;
class QFrame;
class QGroupBox;

namespace elements {

// The picture dialog, "Place an image": a picture element of rows 3 to 23
// (row 3 the page background) from a file, a gradient, a solid colour, or
// a marker that makes the row's previous picture disappear.
class TFormVis final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "FormVis";
    enum class Mode { File, Gradient, Solid, Disappear };

    explicit TFormVis(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The row's rectangle as the dialog knows it.
    int VisLeft = 0;
    int VisTop = 0;
    int VisWidth = 0;
    int VisHeight = 0;
    QString StretchQuestion;

    // The handlers of the form.
    void FileModeClick();
    void GradientModeClick();
    void SolidModeClick();
    void DisappearModeClick();
    // The browse button and a click on the preview.
    void ChooseFile();
    // A file chosen (open dialog or library), as a virtual path.
    void AcceptChosenFile(const platform::VPath& path);
    void SwatchClick(int swatch);  // 1 solid, 2 and 3 gradient colours
    void FilterChange();
    void DrawClick();
    void ScanClick();

    QRadioButton* RadioButton1 = nullptr;  // file
    QRadioButton* RadioButton2 = nullptr;  // gradient
    QRadioButton* RadioButton3 = nullptr;  // solid
    QRadioButton* RadioButton4 = nullptr;  // disappear
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn3 = nullptr;  // browse
    QComboBox* ComboBox6 = nullptr;  // gradient kind
    QWidget* PaintBox1 = nullptr;
    QWidget* PaintBox2 = nullptr;
    QWidget* PaintBox3 = nullptr;
    QFrame* Panel = nullptr;
    ImageControl* Image1 = nullptr;
    QComboBox* ComboBox5 = nullptr;  // filter
    QCheckBox* CheckBox1 = nullptr;  // automatic disappearance
    QCheckBox* CheckBox2 = nullptr;  // insert into the background
    QLineEdit* Edit2 = nullptr;      // Left
    QLineEdit* Edit3 = nullptr;      // Top
    QLineEdit* Edit4 = nullptr;      // Width
    QLineEdit* Edit5 = nullptr;      // Height
    QLabel* LeftLabel = nullptr;
    QLabel* TopLabel = nullptr;
    QPushButton* BVisualis = nullptr;
    QPushButton* BPreview = nullptr;
    QPushButton* BDessin = nullptr;
    QPushButton* BScan = nullptr;
    QPushButton* BBiblio = nullptr;

protected:
    void fillLists() override;
    void clearPreview() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    void refreshDependent() override;
    void afterActivation() override;
    bool checks() override;
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return mode_ == Mode::File; }
    void fillRecord(core::TElementRecord& record) override;
    void afterSave(const core::TElementRecord& record) override;
    void refreshAfterPositioning() override;
    int stripExtent(bool vertical) const override;
    void fileChosen(const QString& path) override;
    HelpPage helpPage() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isBackground() const;
    void setMode(Mode mode);
    // The four position edits show the row's rectangle.
    void showVis();
    void enablePositionEdits(bool on);
    void showPositionButtons();
    // The current mode's preview; false when it could not be drawn.
    bool drawPreview();
    bool previewFile();
    // The current filter on the kept picture.
    void applyFilterToPicture();
    bool drawColourPreview();
    void paintSwatches();
    void applyNaturalSize();

    Mode mode_ = Mode::File;
    // The file's picture before its filter, and the file it came from.
    FilteredPreview preview_;
    QButtonGroup* modes_ = nullptr;
};

}  // namespace elements
