#pragma once

#include "elements/element_dialog.h"

class QButtonGroup;
class QFrame;
class QSpinBox;

namespace elements {

// "Place a panorama": the panorama of row 25, a picture larger than its
// rectangle that the viewer scrolls inside it, or the marker that makes
// the row's previous panorama disappear.
class Tvpan final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "vpan";
    enum class Mode { File, Disappear };

    explicit Tvpan(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The size of the picture as stored: the loaded picture's, or the
    // record's while its file is on no drive.
    int PanoWidth = 0;
    int PanoHeight = 0;

    void RadioButton1Click();
    void RadioButton4Click();
    void BitBtn1Click();
    void AcceptChosenFile(const platform::VPath& path);

    QRadioButton* RadioButton1 = nullptr;  // "Image:"
    QRadioButton* RadioButton4 = nullptr;  // disappear
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QFrame* Panel = nullptr;
    ImageControl* Image1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;  // 360°
    QSpinBox* SpinEdit2 = nullptr;   // % of change in width
    QSpinBox* SpinEdit1 = nullptr;   // % of change in height
    QCheckBox* CheckBox2 = nullptr;  // automatic disappearance
    QCheckBox* CheckBox4 = nullptr;  // insert into the background
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* Button1 = nullptr;    // "Visual positioning"
    QPushButton* BVisualis = nullptr;  // "Preview"
    QPushButton* BRetouch = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;

protected:
    void fillLists() override;
    void clearPreview() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    bool checks() override;
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return mode_ == Mode::File; }
    void fillRecord(core::TElementRecord& record) override;
    bool carriesPosition() const override { return true; }
    int stripExtent(bool vertical) const override;
    void fileChosen(const QString& path) override;
    HelpPage helpPage() const override { return {"panorama", "panorama"}; }
    QStringList libraryExtraArguments() const override;

private:
    bool preview();
    void enablePositionEdits(bool on);

    Mode mode_ = Mode::File;
    QButtonGroup* modes_ = nullptr;
};

}  // namespace elements
