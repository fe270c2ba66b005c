#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"

class QButtonGroup;

namespace elements {

class MediaPreview;

// The sound dialog, "Place a sound file": the sound element of row 1, a
// .WAV or .MID file played from a start to an end position, or the marker
// that stops the row's previous sound. No rectangle, no positioning.
class TFormSon final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "FormSon";
    static constexpr auto kFilter =
        "All (WAV,MID))|*.WAV;*.MID|Music (*.wav)|*.WAV|Music (*.mid)|*.MID";
    enum class Mode { File, Stop };

    explicit TFormSon(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);
    ~TFormSon() override;

    Mode mode() const { return mode_; }
    MediaPreview& preview() { return *preview_; }

    void RadioButton1Click();
    void RadioButton4Click();
    void BitBtn1Click();
    void AcceptChosenFile(const platform::VPath& path);
    void BRetouchClick();

    QRadioButton* RadioButton1 = nullptr;  // "File:"
    QRadioButton* RadioButton4 = nullptr;  // "Stop previous sound"
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* CheckBox5 = nullptr;  // background music
    QCheckBox* CheckBox4 = nullptr;  // repeat
    QComboBox* ComboBox4 = nullptr;  // play mode
    QCheckBox* CheckBox2 = nullptr;  // stops when changing pages
    QPushButton* BRetouch = nullptr;

protected:
    void fillLists() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    bool checks() override;
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return mode_ == Mode::File; }
    void fillRecord(core::TElementRecord& record) override;
    HelpPage helpPage() const override { return kSoundHelp; }

private:
    void enterFileMode();
    bool openPreview();

    Mode mode_ = Mode::File;
    MediaPreview* preview_ = nullptr;
    QButtonGroup* modes_ = nullptr;
};

}  // namespace elements
