#pragma once

#include "elements/dialog_parts.h"
#include "elements/element_dialog.h"
#include "elements/strip_builder.h"

class QButtonGroup;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QGroupBox;
class QSpinBox;

namespace widgets {
class MediaControlBar;
}

namespace elements {

// What the character and the animation dialogs share: a frame strip shown
// in place, its number of images and the width of one frame, the final
// image, the filter, the position, the carry to the row's next
// disappearance marker, the disappear mode, and "New", which builds a
// strip from separate frames.
class StripDialog : public ElementDialog, public StripCaller {
    Q_OBJECT
public:
    enum class Mode { Strip, Disappear };

    Mode mode() const { return mode_; }
    // The width of the whole strip chosen (PictureWidth when it was
    // loaded; from the record when its file is on no drive).
    int StripWidth = 0;

    void StripModeClick();
    void DisappearModeClick();
    // The browse button.
    void ChooseStrip();
    // A strip chosen in the open dialog (frames from the picture) or in
    // the library (frames := 1).
    void AcceptChosenStrip(const platform::VPath& path, bool fromLibrary);
    void ImagesChange();
    void FinalImageChange();
    void FilterChange();
    void NewClick();
    void AcceptStrip(const StripHandOver& strip) override;
    void DrawClick();
    void ScanClick();

    QRadioButton* RadioButton1 = nullptr;  // "Global image:"
    QRadioButton* RadioButton2 = nullptr;  // disappear
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // browse
    QPushButton* BNew = nullptr;
    QFrame* Panel = nullptr;
    ImageControl* Image1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;   // number of images
    QComboBox* ComboBox5 = nullptr;  // filter
    QComboBox* ComboBox1 = nullptr;  // final image
    QCheckBox* CheckBox1 = nullptr;  // automatic disappearance
    QCheckBox* CheckBox2 = nullptr;  // insert into the background
    QLineEdit* Edit2 = nullptr;      // Left (start)
    QLineEdit* Edit3 = nullptr;      // Top (start)
    QLineEdit* Edit4 = nullptr;      // Width
    QLineEdit* Edit5 = nullptr;      // Height
    QPushButton* BVisualis = nullptr;
    QPushButton* BPreview = nullptr;
    QPushButton* BDessin = nullptr;
    QPushButton* BScan = nullptr;
    QPushButton* BBiblio = nullptr;

    // The texts that differ between the two dialogs.
    struct Texts {
        const char* caption;
        const char* imagesLabel;
        const char* autoDisappear;
        const char* toBackground;
        const char* onClick;
        const char* direct;
        const char* disappear;
        int nothingToHide;  // message
    };

protected:
    StripDialog(workspace::WorkspaceContext& ctx, int kindOffset, const Texts& texts,
                QWidget* parent);

    void fillLists() override;
    void clearPreview() override;
    void loadRecord(const core::TElementRecord& record) override;
    void loadNew() override;
    bool checks() override;
    QString cellTextOfMode() const override;
    bool modeIsFile() const override { return mode_ == Mode::Strip; }
    void fillRecord(core::TElementRecord& record) override;
    bool carriesPosition() const override { return true; }
    void fileChosen(const QString& path) override;
    QStringList libraryExtraArguments() const override { return {state_.AppDir}; }

    // The dialog's own part of a load and a new element.
    virtual void loadOwn(const core::TElementRecord&) {}
    virtual void newOwn() {}
    // The disappear mode's table of the row.
    virtual void rowPositionBefore() = 0;
    // The strip mode shows or hides the dialog's own controls.
    virtual void showStripControls(bool on) { (void)on; }
    // After a strip was chosen and sized (the start centred).
    virtual void stripPlaced() {}

    bool previewStrip();
    void applyFilterToPicture();
    void setPosition(int left, int top, int width, int height);
    // The check of the images and the strip: messages 0 and 85.
    bool stripChecks();

    QGroupBox* charBox_ = nullptr;
    QGridLayout* charGrid_ = nullptr;
    QGroupBox* lookBox_ = nullptr;
    QGridLayout* lookGrid_ = nullptr;
    QGroupBox* posBox_ = nullptr;
    QGridLayout* posGrid_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    bool loading_ = false;

private:
    Mode mode_ = Mode::Strip;
    int nothingToHide_ = 0;
    FilteredPreview preview_;
    QButtonGroup* modes_ = nullptr;
};

// "Create a Character": the character of row 24, a strip played in place,
// with a sound or not, a number of times or as long as the sound lasts.
class Tformperso final : public StripDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "formperso";
    explicit Tformperso(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);
    ~Tformperso() override;

    void ChooseSound();
    void DurationChange();
    // The sound of the sound edit opened in the bar; false when it is on no
    // drive or the player refuses it (the bar is then hidden).
    bool OpenSound();
    void CloseSound();
    platform::MediaPlayer* player() const { return player_.get(); }

    QLineEdit* SoundEdit = nullptr;  // the sound, drive-less
    QPushButton* BitBtn2 = nullptr;  // sound browse
    widgets::MediaControlBar* MediaBar = nullptr;
    QComboBox* ComboBox7 = nullptr;  // duration
    QSpinBox* SpinEdit2 = nullptr;   // repeat
    QPushButton* BRecord = nullptr;

protected:
    void loadOwn(const core::TElementRecord& record) override;
    void newOwn() override;
    void afterActivation() override;
    void rowPositionBefore() override;
    bool checks() override;
    void fillRecord(core::TElementRecord& record) override;
    void refreshAfterPositioning() override;
    HelpPage helpPage() const override { return {"personnage", "characters"}; }
    void fillLists() override;

private:
    void positioning(bool preview);
    std::unique_ptr<platform::MediaPlayer> player_;
};

// "Create an animation": a strip that plays while it travels from a start
// to an arrival point, rows 26 to 29 and the rows without their own dialog.
class TFormanim final : public StripDialog {
    Q_OBJECT
public:
    static constexpr auto kObjectName = "Formanim";
    explicit TFormanim(workspace::WorkspaceContext& ctx, QWidget* parent = nullptr);

    void AcceptStrip(const StripHandOver& strip) override;

    QSpinBox* SpinEdit2 = nullptr;  // segments
    QLabel* Left2Label = nullptr;
    QLabel* Top2Label = nullptr;
    QLineEdit* Left2Edit = nullptr;  // Left 2
    QLineEdit* Top2Edit = nullptr;   // Top 2

protected:
    void loadOwn(const core::TElementRecord& record) override;
    void newOwn() override;
    void rowPositionBefore() override;
    void showStripControls(bool on) override;
    void stripPlaced() override;
    bool checks() override;
    void fillRecord(core::TElementRecord& record) override;
    QRect carriedRect(const core::TElementRecord& r) const override;
    HelpPage helpPage() const override { return {"animation", "animation"}; }
};

}  // namespace elements
