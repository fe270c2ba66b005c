#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"

class QButtonGroup;
class QSpinBox;

namespace elements {

class MediaPreview;

// The video dialog, "Place a video": the video element of row 2, a file
// played in a rectangle of the page from a start to an end position, or
// the marker that makes the row's previous video disappear.
class TFormvid final : public ElementDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "Formvid";
    static constexpr auto kFilter =
        "Tous (AVI,MOV,MPEG)|*.AVI;*.MOV;*.MPG|Film AVI|*.AVI|Film MOV|*.MOV|Film MPG|*.MPG ";
    enum class Mode { File, Disappear };

    explicit TFormvid(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);
    ~TFormvid() override;

    Mode mode() const { return mode_; }
    MediaPreview& preview() { return *preview_; }

    // The handlers of the form.
    void RadioButton1Click();
    void RadioButton4Click();
    void BitBtn1Click();
    // A file chosen in the open dialog, or in the library (which leaves
    // the mode and the positioning buttons as they are).
    void AcceptChosenFile(const platform::VPath& path, bool fromLibrary);
    void ComboBox4Change();
    void BRetouchClick();
    void BitBtn4Click();
    void positioning(bool preview);

    QRadioButton* RadioButton1 = nullptr;  // "Video:"
    QRadioButton* RadioButton4 = nullptr;  // disappear
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QComboBox* ComboBox3 = nullptr;  // control bar
    QComboBox* ComboBox4 = nullptr;  // play mode
    QCheckBox* CheckBox5 = nullptr;  // disappears at the end
    QCheckBox* CheckBox2 = nullptr;  // disappears when changing pages
    QPushButton* BVisualis = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BRetouch = nullptr;
    QPushButton* BitBtn4 = nullptr;  // "View"
    QPushButton* BitBtn6 = nullptr;  // "Library"

protected:
    void fillLists() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    void afterActivation() override;
    bool checks() override;
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return mode_ == Mode::File; }
    void fillRecord(core::TElementRecord& record) override;
    bool carriesPosition() const override { return true; }
    void refreshAfterPositioning() override;
    void fileChosen(const QString& path) override;
    HelpPage helpPage() const override { return kVideoHelp; }
    QStringList libraryExtraArguments() const override;

private:
    // "Video:" mode: the preview of the file edit's file, when it has one.
    void enterFileMode();
    bool openPreview();
    void showFileControls(bool on);
    void enablePositionEdits(bool on);

    Mode mode_ = Mode::File;
    MediaPreview* preview_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    bool journalChecks_ = false;
};

}  // namespace elements
